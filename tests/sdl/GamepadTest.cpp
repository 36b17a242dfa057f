/*
 * Plugs a virtual controller into SDL and checks which key events SdlInput makes of its buttons,
 * its stick and its removal. A test changes the virtual device, then calls drain(), which passes
 * the pending SDL events to the input object and returns the resulting keys as script lines. The
 * fixture tracks what is open, so TearDown can undo a test that stopped halfway.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "platform/sdl/SdlInput.h"

namespace {

// A virtual game controller plugged into SDL: exercises the hot-plug path of real devices.
class VirtualGamepad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        up = true;
        input.setView(1334, 750, 1334, 750);
        // Throws away events from starting SDL, so the first drain of a test shows only its own.
        drain();
    }
    void TearDown() override {
        // Close, detach, quit: each step is guarded by its own field, as a failed assertion may
        // have left later ones undone.
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        if (up) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The script lines of what the pending SDL events mean.
    std::string drain() {
        std::vector<InputEvent> out;
        SDL_Event e;
        // Virtual buttons and axes take effect only at an update, and handling one event may lead
        // to more, hence several rounds. The 4 is the frame number that starts each line.
        for (int i = 0; i < 5; ++i) {
            SDL_JoystickUpdate();
            while (SDL_PollEvent(&e)) input.handle(e, 4, out);
        }
        return InputScript::format(out);
    }
    void plug() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        // Setting virtual buttons and axes needs this open handle, not the index.
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
    }
    bool up = false;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    SdlInput input;
};

}  // namespace

TEST_F(VirtualGamepad, PluggedPadGivesKeysAndUnpluggingLetsGo) {
    plug();
    EXPECT_EQ(drain(), "");  // plugging in is no key
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(drain(), "4 key space down\n");
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(drain(), "4 key space up\n4 key esc down\n");
    // Close to the axis minimum of -32768, so the stick counts as held left.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(drain(), "4 key left down\n");

    // Pulled out with start and the stick held: both keys go up.
    SDL_JoystickClose(joystick);
    // Cleared, like the index below, so that TearDown does not close or detach the device twice.
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    index = -1;
    const std::string released = drain();
    EXPECT_NE(released.find("4 key esc up\n"), std::string::npos) << released;
    EXPECT_NE(released.find("4 key left up\n"), std::string::npos) << released;
    // The two releases may come in either order, so each is searched for and the line count rules
    // out extra events.
    EXPECT_EQ(std::count(released.begin(), released.end(), '\n'), 2) << released;

    // Plugged in again: it works as before.
    plug();
    drain();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    EXPECT_EQ(drain(), "4 key x down\n");
}
