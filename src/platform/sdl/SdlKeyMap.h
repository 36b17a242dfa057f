#pragma once
// The keys the game knows (left right up down space x c z esc enter) for SDL keyboard keys and
// game-controller buttons and sticks.
#include <SDL.h>

class SdlKeyMap {
public:
    // Null when the key or button has no meaning for the game.
    static const char* forKeycode(SDL_Keycode key);
    static const char* forButton(SDL_GameControllerButton button);
    // The key a stick axis stands for in a direction (-1 or +1); null for other axes.
    static const char* forAxis(SDL_GameControllerAxis axis, int direction);
    // The direction of a stick axis (-1, 0, +1), with hysteresis: a direction is taken past
    // `kPress` and kept until the stick is back under `kRelease`.
    static int stickDirection(int value, int previous);
    static constexpr int kPress = 16000;
    static constexpr int kRelease = 8000;
};
