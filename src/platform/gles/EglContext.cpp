/*
 * Opens an EGL display, chooses a configuration and makes an OpenGL ES 2 context current on the
 * calling thread. Both create functions start from destroy and then run display, context, surface
 * and makeCurrent in that order, since each step needs the handles of the one before. A failed
 * step leaves its message in `error` and goes through fail, which releases what exists. A set
 * display_ marks that there is something to release.
 */
#include "platform/gles/EglContext.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace gles {

namespace {

// Matches whole names in a space-separated list. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and is passed over, the
// second ends the list and counts. `name` must not be empty, or the search would not advance.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError reports on the latest EGL call of this thread and then resets, so this has to run
// before any other EGL call.
std::string eglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
    return buf;
}

}  // namespace

EglContext::~EglContext() { destroy(); }

bool EglContext::initDisplay(bool headless, std::string& error) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (headless && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display_ == EGL_NO_DISPLAY) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display_ == EGL_NO_DISPLAY) {
        error = "no EGL display";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
        error = eglErrorText("eglInitialize");
        // Clearing the handle keeps destroy from making calls on a display that was not
        // initialised.
        display_ = EGL_NO_DISPLAY;
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglErrorText("eglBindAPI(OpenGL ES)");
        return false;
    }
    return true;
}

bool EglContext::createContext(EGLint surfaceType, std::string& error) {
    const EGLint configAttribs[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, surfaceType,
                                    EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count is checked as well.
    if (!eglChooseConfig(display_, configAttribs, &config_, 1, &count) || count < 1) {
        error = "no EGL configuration with 8-bit RGBA and OpenGL ES 2";
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) {
        error = eglErrorText("eglCreateContext(OpenGL ES 2)");
        return false;
    }
    return true;
}

bool EglContext::createHeadless(std::string& error) {
    destroy();
    if (!initDisplay(true, error)) return fail(error);
    const bool surfaceless = hasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // The surface type is a bit mask, so 0 asks for no surface support at all.
    if (!createContext(surfaceless ? 0 : EGL_PBUFFER_BIT, error)) return fail(error);
    if (!surfaceless) {
        // One pixel is enough: the surface only gives the context something to be current with.
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config_, pbufferAttribs);
        if (surface_ == EGL_NO_SURFACE) return fail(error = eglErrorText("eglCreatePbufferSurface"));
    }
    if (!makeCurrent()) return fail(error = eglErrorText("eglMakeCurrent"));
    return true;
}

bool EglContext::createForWindow(EGLNativeWindowType window, std::string& error) {
    destroy();
    if (!initDisplay(false, error)) return fail(error);
    if (!createContext(EGL_WINDOW_BIT, error)) return fail(error);
    surface_ = eglCreateWindowSurface(display_, config_, window, nullptr);
    if (surface_ == EGL_NO_SURFACE) return fail(error = eglErrorText("eglCreateWindowSurface"));
    if (!makeCurrent()) return fail(error = eglErrorText("eglMakeCurrent"));
    return true;
}

// The parameter is unused, but it lets callers assign the message inside the call: the argument is
// evaluated, and the EGL error read, before destroy makes further EGL calls.
bool EglContext::fail(const std::string&) {
    destroy();
    return false;
}

// surface_ may be EGL_NO_SURFACE here, which EGL_KHR_surfaceless_context permits.
bool EglContext::makeCurrent() {
    return context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool EglContext::swapBuffers() {
    return surface_ != EGL_NO_SURFACE && eglSwapBuffers(display_, surface_) == EGL_TRUE;
}

void EglContext::surfaceSize(int& width, int& height) const {
    EGLint w = 0, h = 0;
    if (surface_ != EGL_NO_SURFACE) {
        eglQuerySurface(display_, surface_, EGL_WIDTH, &w);
        eglQuerySurface(display_, surface_, EGL_HEIGHT, &h);
    }
    width = w;
    height = h;
}

void EglContext::destroy() {
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL puts off deleting a context or surface that is still current, so both are unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    // The display stays initialised: it is one per process, and other contexts may use it.
    eglReleaseThread();
    context_ = EGL_NO_CONTEXT;
    surface_ = EGL_NO_SURFACE;
    display_ = EGL_NO_DISPLAY;
    config_ = nullptr;
}

}  // namespace gles
