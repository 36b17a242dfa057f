#pragma once
// Turns SDL events into the game's input events, the same ones an input script gives: mouse
// button 1 is touch 0, touch-screen fingers are touches 1 to 8, window points go through the
// letterbox into design space, keyboard and gamepads give key events, minimising and
// restoring give background and foreground, closing gives quit.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/headless/InputScript.h"
#include "platform/sdl/KeyHolds.h"
#include "platform/sdl/Letterbox.h"

class SdlInput {
public:
    ~SdlInput();
    // The window's size and the device frame's, for mapping points.
    void setView(int windowWidth, int windowHeight, int frameWidth, int frameHeight);
    const Letterbox& letterbox() const { return box_; }

    // Appends the events `e` means for frame `frame`. True when it was the fullscreen key.
    bool handle(const SDL_Event& e, long frame, std::vector<InputEvent>& out);

    // A window point to design space (through the letterbox and the director).
    void toDesign(float wx, float wy, bool clamp, float& x, float& y) const;
    // The event as a script line would give it back (coordinates at the script's precision),
    // so that a recorded session replays exactly.
    static InputEvent asScripted(const InputEvent& e);

    static constexpr int kMouseTouch = 0;
    static constexpr int kFirstFinger = 1, kLastFinger = 8;
    static constexpr int64_t kKeyboard = -1;

private:
    void touch(InputEvent::Kind kind, int id, float wx, float wy, long frame, std::vector<InputEvent>& out);
    void key(int64_t source, const char* name, bool down, long frame, std::vector<InputEvent>& out);
    void simple(InputEvent::Kind kind, long frame, std::vector<InputEvent>& out);
    int freeFingerId() const;
    void padAdded(int deviceIndex);
    void padRemoved(SDL_JoystickID id, long frame, std::vector<InputEvent>& out);
    void axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value, long frame, std::vector<InputEvent>& out);
    // Sources: each gamepad's buttons and its stick hold keys separately.
    static int64_t buttonSource(SDL_JoystickID pad) { return int64_t(pad) * 2; }
    static int64_t stickSource(SDL_JoystickID pad) { return int64_t(pad) * 2 + 1; }

    Letterbox box_;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool mouseDown_ = false;
    bool minimised_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::pair<SDL_JoystickID, int>, int> stick_;  // (pad, axis) -> direction
    KeyHolds holds_;
};
