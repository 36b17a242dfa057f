/*
 * Maps SDL keys, pad buttons and left-stick directions to the game's key names, with null for
 * those that have none. It keeps no state: the caller passes a stick's previous direction back in.
 */
#include "platform/sdl/SdlKeyMap.h"

const char* SdlKeyMap::forKeycode(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_SPACE: return "space";
        case SDLK_x: return "x";
        case SDLK_c: return "c";
        case SDLK_z: return "z";
        case SDLK_ESCAPE: return "esc";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "enter";
        default: return nullptr;
    }
}

const char* SdlKeyMap::forButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
        case SDL_CONTROLLER_BUTTON_A: return "space";
        case SDL_CONTROLLER_BUTTON_X: return "x";
        case SDL_CONTROLLER_BUTTON_Y: return "c";
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_B: return "esc";  // pause in a level, back in the menus
        default: return nullptr;
    }
}

const char* SdlKeyMap::forAxis(SDL_GameControllerAxis axis, int direction) {
    if (direction == 0) return nullptr;
    // Stick y grows downwards.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return direction < 0 ? "left" : "right";
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) return direction < 0 ? "up" : "down";
    return nullptr;
}

// With previous 0, a value of 10000 gives 0; with previous 1 it stays 1 until the value drops
// below 8000. The press limits are tested first, so a fast swing to the other side flips at once
// without passing through 0.
int SdlKeyMap::stickDirection(int value, int previous) {
    if (value >= kPress) return 1;
    if (value <= -kPress) return -1;
    if (previous > 0 && value >= kRelease) return 1;
    if (previous < 0 && value <= -kRelease) return -1;
    return 0;
}
