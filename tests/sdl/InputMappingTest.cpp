/*
 * Feeds hand-built SDL events through the input layer and checks which game input events come out.
 * The plain lookups in SdlKeyMap and the hold bookkeeping in KeyHolds are tested alone first, then
 * together through SdlInput::handle, whose output is compared as script text. SdlInput remembers
 * held keys, stick directions, touches and the background state between events, so the order of
 * events inside a test matters. Touch positions also depend on the Director singleton, which the
 * fixture sets up before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "platform/sdl/KeyHolds.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlKeyMap.h"

namespace {

// The lookups return null for "no game key". Turning both sides into strings compares text instead
// of pointers, and the null check is needed because a std::string must not be built from null.
std::string name(const char* n) { return n ? n : "(none)"; }

SDL_Event keyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event buttonEvent(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = uint8_t(b);
    return e;
}

// SDL stores the axis value in 16 bits, so `value` has to stay within -32768 to 32767 to survive
// the cast.
SDL_Event axisEvent(SDL_JoystickID pad, SDL_GameControllerAxis a, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = uint8_t(a);
    e.caxis.value = int16_t(value);
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = uint8_t(id);
    return e;
}

// `which` tells a real mouse from SDL's imitation of one: SDL_TOUCH_MOUSEID marks mouse events
// that SDL made out of a finger.
SDL_Event mouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels like the mouse.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The events as script lines, to compare at a glance.
std::string lines(const std::vector<InputEvent>& events) { return InputScript::format(events); }

// GoogleTest builds a new fixture for each test, so `input` starts with nothing held.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director& d = engine::Director::getInstance();
        // The Director is shared by the whole process, so sizes set by an earlier test have to be
        // cleared first.
        d.reset();
        d.setFrameSize(1334.f, 750.f);
        d.setDesignResolutionSize(1334.f, 750.f, engine::ResolutionPolicy::FixedHeight);
        input.setView(1334, 1000, 1334, 750);  // bars of 125 above and below
    }
    // Returns only what this call produced, as `out` is new each time, while `input` keeps its
    // state from one call to the next. The result of handle() is dropped here; the F11 test calls
    // handle() itself to see it.
    std::string feed(std::initializer_list<SDL_Event> events, long frame = 3) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : events) input.handle(e, frame, out);
        return lines(out);
    }
    SdlInput input;
};

}  // namespace

TEST(SdlKeyMap, KeyboardKeys) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"}, {SDLK_UP, "up"},    {SDLK_DOWN, "down"},
        {SDLK_SPACE, "space"}, {SDLK_x, "x"},       {SDLK_c, "c"},      {SDLK_z, "z"},
        {SDLK_ESCAPE, "esc"}, {SDLK_RETURN, "enter"}, {SDLK_KP_ENTER, "enter"},
        {SDLK_a, nullptr},    {SDLK_F11, nullptr},  {SDLK_LSHIFT, nullptr}};
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(name(SdlKeyMap::forKeycode(key)), name(expected)) << SDL_GetKeyName(key);
        // A mapped name must also be one the script format knows, or a recorded key could not be
        // read back.
        if (expected) {
            EXPECT_TRUE(InputScript::isKeyName(expected));
        }
    }
}

TEST(SdlKeyMap, GamepadButtons) {
    // Two buttons may share a key, as START and B do with esc; null marks a button without a game
    // key.
    const std::pair<SDL_GameControllerButton, const char*> cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
        {SDL_CONTROLLER_BUTTON_A, "space"},        {SDL_CONTROLLER_BUTTON_X, "x"},
        {SDL_CONTROLLER_BUTTON_Y, "c"},            {SDL_CONTROLLER_BUTTON_START, "esc"},
        {SDL_CONTROLLER_BUTTON_B, "esc"},          {SDL_CONTROLLER_BUTTON_BACK, nullptr},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, nullptr}};
    for (const auto& [button, expected] : cases)
        EXPECT_EQ(name(SdlKeyMap::forButton(button)), name(expected)) << int(button);
}

// A direction starts at 16000 but is kept down to 8000, so a stick trembling near one threshold
// does not press and release over and over. 12000 therefore gives 1 after 1, but 0 after 0.
TEST(SdlKeyMap, StickDirectionsWithHysteresis) {
    struct Case {
        int value, previous, expected;
    };
    // The opposite side needs the full 16000 as well: from 1, -12000 only lets go (0), while
    // -20000 goes straight to -1. -32768 is included because it has no positive counterpart in 16
    // bits.
    const Case cases[] = {{0, 0, 0},           {15999, 0, 0},      {16000, 0, 1},       {-16000, 0, -1},
                          {32767, 0, 1},       {-32768, 0, -1},    {12000, 1, 1},       {8000, 1, 1},
                          {7999, 1, 0},        {-12000, -1, -1},   {-7999, -1, 0},      {-12000, 1, 0},
                          {-20000, 1, -1},     {12000, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeyMap::stickDirection(c.value, c.previous), c.expected) << c.value << " after " << c.previous;
    // SDL's vertical stick axis grows downwards, so -1 is up.
    EXPECT_EQ(name(SdlKeyMap::forAxis(SDL_CONTROLLER_AXIS_LEFTX, -1)), "left");
    EXPECT_EQ(name(SdlKeyMap::forAxis(SDL_CONTROLLER_AXIS_LEFTX, 1)), "right");
    EXPECT_EQ(name(SdlKeyMap::forAxis(SDL_CONTROLLER_AXIS_LEFTY, -1)), "up");
    EXPECT_EQ(name(SdlKeyMap::forAxis(SDL_CONTROLLER_AXIS_LEFTY, 1)), "down");
    EXPECT_EQ(name(SdlKeyMap::forAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1)), "(none)");
    EXPECT_EQ(name(SdlKeyMap::forAxis(SDL_CONTROLLER_AXIS_LEFTX, 0)), "(none)");
}

// press() and release() return true only when the key itself changes state. Holder -1 is the
// keyboard and 4 a gamepad. Pressing twice by one holder counts once: a single release(-1) is
// enough, which shows when release(4) then brings the key up.
TEST(KeyHolds, KeyIsUpOnlyWhenItsLastHolderLetsGo) {
    KeyHolds h;
    EXPECT_TRUE(h.press(-1, "left"));
    EXPECT_FALSE(h.press(4, "left"));  // second holder: no new down
    EXPECT_FALSE(h.press(-1, "left"));  // same holder again
    EXPECT_FALSE(h.release(-1, "left"));
    EXPECT_TRUE(h.isDown("left"));
    EXPECT_FALSE(h.release(7, "left"));  // never held it
    EXPECT_TRUE(h.release(4, "left"));
    EXPECT_FALSE(h.isDown("left"));
    EXPECT_FALSE(h.release(4, "left"));  // already up
}

TEST(KeyHolds, ReleaseAllGivesTheKeysThatWentUp) {
    KeyHolds h;
    h.press(4, "space");
    h.press(4, "left");
    h.press(-1, "left");
    EXPECT_EQ(h.releaseAll(4), std::vector<std::string>{"space"});  // the keyboard still holds left
    EXPECT_TRUE(h.isDown("left"));
    EXPECT_TRUE(h.releaseAll(4).empty());
}

TEST_F(Input, KeyboardGivesKeyEventsWithoutRepeats) {
    // Five events give two lines: the repeat, the unmapped key and the second release of a key
    // already up add nothing.
    EXPECT_EQ(feed({keyEvent(SDLK_RIGHT, true), keyEvent(SDLK_RIGHT, true, true), keyEvent(SDLK_a, true),
                    keyEvent(SDLK_RIGHT, false), keyEvent(SDLK_RIGHT, false)}),
              "3 key right down\n3 key right up\n");
}

TEST_F(Input, F11AsksForFullscreenAndIsNoGameKey) {
    std::vector<InputEvent> out;
    // The return value is the request to switch fullscreen. It is true for the press only,
    // otherwise one keystroke would switch twice.
    EXPECT_TRUE(input.handle(keyEvent(SDLK_F11, true), 0, out));
    EXPECT_FALSE(input.handle(keyEvent(SDLK_F11, false), 0, out));
    EXPECT_TRUE(out.empty());
}

TEST_F(Input, GamepadButtonsAndStickShareKeysWithTheKeyboard) {
    EXPECT_EQ(feed({buttonEvent(2, SDL_CONTROLLER_BUTTON_A, true), buttonEvent(2, SDL_CONTROLLER_BUTTON_A, false)}),
              "3 key space down\n3 key space up\n");
    // Stick left and arrow left together: one down, one up when both let go.
    EXPECT_EQ(feed({axisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, -30000), keyEvent(SDLK_LEFT, true),
                    axisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, -10000), axisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, 0)}),
              "3 key left down\n");
    // At -10000 the stick still counted as left, being beyond 8000, and at 0 it let go while the
    // arrow key held on. The keyboard is now the last holder, so its release is the one reported.
    EXPECT_EQ(feed({keyEvent(SDLK_LEFT, false)}), "3 key left up\n");
    // Flicking the stick across: the old direction goes up before the new one goes down.
    EXPECT_EQ(feed({axisEvent(2, SDL_CONTROLLER_AXIS_LEFTY, 20000), axisEvent(2, SDL_CONTROLLER_AXIS_LEFTY, -20000),
                    axisEvent(2, SDL_CONTROLLER_AXIS_RIGHTY, 30000)}),
              "3 key down down\n3 key down up\n3 key up down\n");
}

TEST_F(Input, UnpluggedGamepadLetsGoOfItsKeys) {
    feed({buttonEvent(5, SDL_CONTROLLER_BUTTON_X, true), axisEvent(5, SDL_CONTROLLER_AXIS_LEFTX, 25000),
          buttonEvent(6, SDL_CONTROLLER_BUTTON_X, true)});
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal, SDL puts the joystick's instance id in `which`, the same id the button and
    // axis events carry.
    removed.cdevice.which = 5;
    // Pad 6 still holds x.
    EXPECT_EQ(feed({removed}, 9), "9 key right up\n");
    // The stick's direction was forgotten with the pad: a new push is a new key press.
    EXPECT_EQ(feed({axisEvent(5, SDL_CONTROLLER_AXIS_LEFTX, 25000)}), "3 key right down\n");
}

TEST_F(Input, MouseButtonOneIsTouchZeroThroughTheLetterbox) {
    EXPECT_EQ(feed({mouseButton(true, 100, 100)}), "");  // on the bar above the picture
    EXPECT_EQ(feed({mouseMotion(200, 400)}), "");        // not down
    EXPECT_EQ(feed({mouseButton(true, 667, 500, SDL_BUTTON_RIGHT)}), "");
    // This point is inside the picture, yet it is ignored: the finger's own event already reports
    // the touch, and it would count twice.
    EXPECT_EQ(feed({mouseButton(true, 667, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}), "");
    // A touch must begin inside the picture, but once down it is clamped, not dropped. Window y
    // 500 is 375 below the top bar, so design y is 750 - 375 = 375. The move to y 10 clamps to the
    // top edge (750), and the release at 1400, 990 to the bottom right corner (1334, 0).
    EXPECT_EQ(feed({mouseButton(true, 667, 500), mouseMotion(700, 10), mouseButton(false, 1400, 990)}),
              "3 down 0 667 375\n3 move 0 700 750\n3 up 0 1334 0\n");
}

// Id 0 belongs to the mouse, so fingers 100 to 107 get ids 1 to 8. Finger 102 has id 3; after it
// lifts, its motion is ignored and finger 200 takes over id 3.
TEST_F(Input, FingersAreTouchesOneToEight) {
    std::string expected;
    std::vector<SDL_Event> downs;
    for (int i = 0; i < 9; ++i) downs.push_back(finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f));
    std::vector<InputEvent> out;
    for (const SDL_Event& e : downs) input.handle(e, 0, out);
    // Must be an ASSERT, since the lines below index `out` up to 7.
    ASSERT_EQ(out.size(), 8u);  // the ninth finger is not followed
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[size_t(i)].id, i + 1);
    EXPECT_NEAR(out[0].x, 667.f, 0.01f);
    EXPECT_NEAR(out[0].y, 375.f, 0.01f);
    // Lifting finger 3 frees its id for the next finger.
    EXPECT_EQ(feed({finger(SDL_FINGERUP, 102, 0.f, 0.f), finger(SDL_FINGERMOTION, 102, 0.1f, 0.1f),
                    finger(SDL_FINGERDOWN, 200, 0.25f, 0.5f)}),
              "3 up 3 0 750\n3 down 3 333.5 375\n");
}

TEST_F(Input, MinimiseAndRestoreAreBackgroundAndForegroundOnce) {
    EXPECT_EQ(feed({windowEvent(SDL_WINDOWEVENT_RESTORED)}), "");  // restored from maximised
    // Only a change of state is reported, so the second minimise and the SHOWN after RESTORED give
    // nothing.
    EXPECT_EQ(feed({windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                    windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_SHOWN)}),
              "3 background\n3 foreground\n");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(feed({quit}), "3 quit\n");
}

// Live play has to use the coordinates as they read back from the script text, or a replay would
// drift from the session it recorded. asScripted() may move a value slightly, but the result must
// pass through format() and parse() unchanged.
TEST(SdlInputScripted, CoordinatesComeBackAsTheScriptReadsThem) {
    InputEvent e;
    e.frame = 12;
    e.kind = InputEvent::Move;
    e.id = 0;
    e.x = 1234.56789f;
    e.y = 0.000123456f;
    const InputEvent s = SdlInput::asScripted(e);
    std::vector<InputEvent> again;
    std::string error;
    ASSERT_TRUE(InputScript::parse(InputScript::format({s}), again, error)) << error;
    EXPECT_EQ(again[0].x, s.x);  // exactly: a replay applies the same numbers
    EXPECT_EQ(again[0].y, s.y);
    EXPECT_NEAR(s.x, e.x, 0.01f);
    EXPECT_EQ(s.frame, 12);
    EXPECT_EQ(s.kind, InputEvent::Move);
}
