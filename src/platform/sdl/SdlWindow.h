#pragma once
// The desktop window: shows frames of the device size scaled into the window with their
// aspect ratio kept (bars on the other sides), resizable, with a fullscreen toggle. The frames
// come from the software renderer (present()) or, in a window opened with OpenGL ES, are
// drawn there by the GPU from the renderer's draw list (presentGles()).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl/Letterbox.h"
#include "engine/Renderer.h"

namespace gles {
class GlesRenderer;
}

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video subsystem. False with a message when no window can be made.
    // With `gles`, an OpenGL ES 2 context is tried first; when none can be made (or the
    // build has no GLES) the window shows software frames and `glesError` says why.
    bool open(const std::string& title, int frameWidth, int frameHeight, std::string& error, bool gles = false,
              std::string* glesError = nullptr);
    void present(const engine::Frame& frame);
    bool usesGles() const { return glRenderer_ != nullptr; }
    // Draws the draw list `renderer` collected (its begin() and the scene's visit done) and
    // shows it; false when the GPU could not draw.
    bool presentGles(engine::Renderer& renderer);
    void toggleFullscreen();
    bool isFullscreen() const;
    // The frame's place in window coordinates (those of mouse events).
    Letterbox letterbox() const;
    void windowSize(int& w, int& h) const;
    uint32_t id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

private:
    bool openGles(const std::string& title, int w, int h, std::string& why);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<gles::GlesRenderer> glRenderer_;
    int frameWidth_ = 0, frameHeight_ = 0;
};
