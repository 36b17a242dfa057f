/*
 * Shows frames of one fixed size in a resizable window, through either OpenGL ES or an SDL
 * renderer with a streaming texture. open() picks the path: it tries GLES when asked and falls
 * back to the SDL renderer, so after one successful open() just one of glRenderer_ and renderer_
 * is set. present() and presentGles() each do nothing when the other path is in use. Both fit the
 * frame size kept by open() into the current output size on each call, so a resize needs no
 * handling of its own.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>

#if EGG_HAVE_GLES
#include "platform/gles/GlesRenderer.h"
#else
namespace gles {
// Gives the type a body in builds without GLES, because the unique_ptr member can only be
// destroyed where its type is complete.
class GlesRenderer {};
}  // namespace gles
#endif

// SDL keeps a session-bus connection (screen saver, input methods) through libdbus, whose
// allocations live until the process ends; leak-checking builds are told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
#if EGG_HAVE_GLES
    // GL calls act on the current context, so this window's context must be current while the
    // renderer deletes its objects.
    if (gl_) SDL_GL_MakeCurrent(window_, gl_);
#endif
    glRenderer_.reset();  // its GL objects go before their context
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const std::string& title, int frameWidth, int frameHeight, std::string& error, bool gles,
                     std::string* glesError) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    // Start at the device size, made smaller (same shape) when the screen cannot hold it.
    int w = frameWidth, h = frameHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The window takes at most 90% of each usable side: a 1000x500 frame on a 1000x1000 area
        // gets a factor of 0.9 and opens at 900x450.
        const float fit = std::min({1.f, 0.9f * float(usable.w) / float(w), 0.9f * float(usable.h) / float(h)});
        w = std::max(64, int(float(w) * fit));
        h = std::max(64, int(float(h) * fit));
    }
    if (gles) {
        std::string why;
        // On failure openGles() leaves window_ and gl_ null, so the software path below starts
        // afresh with a plain window.
        if (openGles(title, w, h, why)) return true;
        if (glesError) *glesError = why;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 160, 90);
    // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frameWidth,
                                 frameHeight);
    if (!texture_) {
        error = SDL_GetError();
        return false;
    }
    // This black stays the draw colour, so the clear in present() paints the bars with it too.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlWindow::openGles(const std::string& title, int w, int h, std::string& why) {
#if EGG_HAVE_GLES
    // SDL uses these attributes when it creates the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (window_) gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        why = std::string("cannot make an OpenGL ES 2 context: ") + SDL_GetError();
    } else {
        SDL_GL_SetSwapInterval(1);
        auto r = std::make_unique<gles::GlesRenderer>(gles::GlesRenderer::Target::Window);
        if (r->init(why)) {
            glRenderer_ = std::move(r);
            SDL_SetWindowMinimumSize(window_, 160, 90);
            return true;
        }
        why = "cannot start the OpenGL ES 2 renderer: " + why;
        // The renderer is destroyed while its context still exists and is current.
        r.reset();
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
#else
    (void)title;
    (void)w;
    (void)h;
    why = "this egg was built without the OpenGL ES backend";
    return false;
#endif
}

bool SdlWindow::presentGles(engine::Renderer& renderer) {
#if EGG_HAVE_GLES
    if (!glRenderer_) return false;
    int dw = 0, dh = 0;
    // The drawable size is in pixels, which on a high-DPI screen differs from the window size that
    // letterbox() uses for mouse positions.
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const Letterbox box = Letterbox::fit(dw, dh, frameWidth_, frameHeight_);
    glRenderer_->setWindowPlace(dw, dh, box.x, box.y, box.width, box.height);
    // A failed draw returns before the swap, so nothing half drawn is shown.
    if (!renderer.render(*glRenderer_, frameWidth_, frameHeight_, engine::Color4B(0, 0, 0, 255), nullptr)) return false;
    SDL_GL_SwapWindow(window_);
    return true;
#else
    (void)renderer;
    return false;
#endif
}

void SdlWindow::present(const engine::Frame& frame) {
    // The texture was made for the size given to open(), and the update below reads that many rows
    // and columns, so a frame of another size is dropped.
    if (!renderer_ || frame.width != frameWidth_ || frame.height != frameHeight_) return;
    SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Letterbox box = Letterbox::fit(ow, oh, frameWidth_, frameHeight_);
    SDL_RenderClear(renderer_);
    if (box.width > 0) {
        const SDL_Rect dst{box.x, box.y, box.width, box.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::toggleFullscreen() {
    if (window_) SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::windowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

Letterbox SdlWindow::letterbox() const {
    int w, h;
    windowSize(w, h);
    return Letterbox::fit(w, h, frameWidth_, frameHeight_);
}
