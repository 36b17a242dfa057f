#pragma once
// The desktop window: shows frames of the device size scaled into the window with their
// aspect ratio kept (bars on the other sides), resizable, with a fullscreen toggle.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/sdl/Letterbox.h"
#include "engine/Renderer.h"

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video subsystem. False with a message when no window can be made.
    bool open(const std::string& title, int frameWidth, int frameHeight, std::string& error);
    void present(const engine::Frame& frame);
    void toggleFullscreen();
    bool isFullscreen() const;
    // The frame's place in window coordinates (those of mouse events).
    Letterbox letterbox() const;
    void windowSize(int& w, int& h) const;
    uint32_t id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
};
