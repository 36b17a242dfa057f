#include "platform/sdl/SdlWindow.h"

#include <algorithm>

// SDL keeps a session-bus connection (screen saver, input methods) through libdbus, whose
// allocations live until the process ends; leak-checking builds are told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

SdlWindow::~SdlWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const std::string& title, int frameWidth, int frameHeight, std::string& error) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    // Start at the device size, made smaller (same shape) when the screen cannot hold it.
    int w = frameWidth, h = frameHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float fit = std::min({1.f, 0.9f * float(usable.w) / float(w), 0.9f * float(usable.h) / float(h)});
        w = std::max(64, int(float(w) * fit));
        h = std::max(64, int(float(h) * fit));
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 160, 90);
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
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlWindow::present(const engine::Frame& frame) {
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
