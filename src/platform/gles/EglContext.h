#pragma once
// An OpenGL ES 2 context made through EGL: without any window (Mesa's surfaceless platform,
// or a small pbuffer of the default display where that platform is missing), or on a
// native window (an Android surface). Every failure is a message, never a crash.
#include <EGL/egl.h>

#include <string>

namespace gles {

class EglContext {
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // A context current on this thread that draws into framebuffer objects only.
    bool createHeadless(std::string& error);
    // A context current on this thread that draws into `window`.
    bool createForWindow(EGLNativeWindowType window, std::string& error);
    bool isValid() const { return context_ != EGL_NO_CONTEXT; }
    bool makeCurrent();
    bool swapBuffers();
    // The size of the window surface (0 x 0 without one).
    void surfaceSize(int& width, int& height) const;
    void destroy();

private:
    bool initDisplay(bool headless, std::string& error);
    bool createContext(EGLint surfaceType, std::string& error);
    // Destroys what was made so far; returns false.
    bool fail(const std::string& error);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace gles
