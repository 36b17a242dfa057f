/*
 * Translates each SDL event into zero or more frame-stamped game events appended to the caller's
 * list. Mouse and fingers pass through touch(), which maps the point and rounds it as a script
 * would; keyboard, pad buttons and sticks pass through key(), where holds_ tracks which source
 * holds which key. setView() has to run before handle(), because the point mapping uses the sizes
 * it stores. What is held, touched or minimised is remembered between calls, so that presses and
 * releases stay paired.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlKeyMap.h"
#include "engine/Director.h"

SdlInput::~SdlInput() {
    // This calls into SDL, so the object must be destroyed before SDL_Quit().
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInput::setView(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    box_ = Letterbox::fit(windowWidth, windowHeight, frameWidth, frameHeight);
}

void SdlInput::toDesign(float wx, float wy, bool clamp, float& x, float& y) const {
    float fx, fy;
    box_.toFrame(wx, wy, clamp, fx, fy);
    const engine::Vec2 p = engine::Director::getInstance().convertToGL(engine::Vec2(fx, fy));
    x = p.x;
    y = p.y;
}

InputEvent SdlInput::asScripted(const InputEvent& e) {
    std::vector<InputEvent> back;
    std::string error;
    // If the text does not give exactly one event back, the original is passed on rather than
    // lost.
    if (!InputScript::parse(InputScript::format({e}), back, error) || back.size() != 1) return e;
    return back.front();
}

void SdlInput::touch(InputEvent::Kind kind, int id, float wx, float wy, long frame, std::vector<InputEvent>& out) {
    InputEvent ev;
    ev.frame = frame;
    ev.kind = kind;
    ev.id = id;
    // A Down has already been checked to lie inside the box. Moves and ups may end in the bars or
    // outside the window, so they ask for clamping.
    toDesign(wx, wy, kind != InputEvent::Down, ev.x, ev.y);
    out.push_back(asScripted(ev));
}

void SdlInput::key(int64_t source, const char* name, bool down, long frame, std::vector<InputEvent>& out) {
    if (!name) return;
    // The same key can be held by several sources, such as an arrow key and the stick. holds_ is
    // told of every press and release, and an event goes out only when it answers true.
    if (down ? !holds_.press(source, name) : !holds_.release(source, name)) return;
    InputEvent ev;
    ev.frame = frame;
    ev.kind = InputEvent::Key;
    ev.key = name;
    ev.keyDown = down;
    out.push_back(ev);
}

void SdlInput::simple(InputEvent::Kind kind, long frame, std::vector<InputEvent>& out) {
    InputEvent ev;
    ev.frame = frame;
    ev.kind = kind;
    out.push_back(ev);
}

// Gives the lowest touch id not in use: with fingers on 1 and 3 the next gets 2. With all eight
// taken it gives -1.
int SdlInput::freeFingerId() const {
    for (int id = kFirstFinger; id <= kLastFinger; ++id) {
        bool taken = false;
        for (const auto& [finger, used] : fingers_) taken = taken || used == id;
        if (!taken) return id;
    }
    return -1;
}

void SdlInput::padAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // Later events name the pad by its instance id, not by the device index it was opened with, so
    // pads_ is keyed by the instance id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        // SDL counts the opens of a pad, so this close undoes only the second one and the stored
        // pointer stays valid.
        SDL_GameControllerClose(pad);  // already open (added at start and again by its event)
        return;
    }
    pads_[id] = pad;
}

void SdlInput::padRemoved(SDL_JoystickID id, long frame, std::vector<InputEvent>& out) {
    // An unplugged pad can no longer release its keys itself, so key-up events are made for
    // whatever its buttons and stick still held.
    for (int64_t source : {buttonSource(id), stickSource(id)})
        for (const std::string& name : holds_.releaseAll(source)) {
            InputEvent ev;
            ev.frame = frame;
            ev.kind = InputEvent::Key;
            ev.key = name;
            ev.keyDown = false;
            out.push_back(ev);
        }
    for (auto it = stick_.begin(); it != stick_.end();) it = it->first.first == id ? stick_.erase(it) : std::next(it);
    auto pad = pads_.find(id);
    if (pad != pads_.end()) {
        SDL_GameControllerClose(pad->second);
        pads_.erase(pad);
    }
}

void SdlInput::axis(SDL_JoystickID pad, SDL_GameControllerAxis a, int value, long frame, std::vector<InputEvent>& out) {
    if (a != SDL_CONTROLLER_AXIS_LEFTX && a != SDL_CONTROLLER_AXIS_LEFTY) return;
    // An axis seen for the first time starts at 0, centred. Each axis has its own entry, so a
    // diagonal can hold two keys at once.
    int& dir = stick_[{pad, int(a)}];
    const int next = SdlKeyMap::stickDirection(value, dir);
    if (next == dir) return;
    // The old direction is released before the new one is pressed: a swing from -20000 to 20000 on
    // x gives left up, then right down, in the same frame.
    if (dir != 0) key(stickSource(pad), SdlKeyMap::forAxis(a, dir), false, frame, out);
    if (next != 0) key(stickSource(pad), SdlKeyMap::forAxis(a, next), true, frame, out);
    dir = next;
}

bool SdlInput::handle(const SDL_Event& e, long frame, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT: simple(InputEvent::Quit, frame, out); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            // Neither the press nor the release of F11 reaches the game; only the press returns
            // true, so one stroke toggles once.
            if (e.key.keysym.sym == SDLK_F11) return e.type == SDL_KEYDOWN;
            key(kKeyboard, SdlKeyMap::forKeycode(e.key.keysym.sym), e.type == SDL_KEYDOWN, frame, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; their fingers are handled below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            // A press in the bars starts no touch, and as mouseDown_ stays false its moves and
            // release are ignored too.
            if (!box_.contains(float(e.button.x), float(e.button.y))) break;
            mouseDown_ = true;
            touch(InputEvent::Down, kMouseTouch, float(e.button.x), float(e.button.y), frame, out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(InputEvent::Move, kMouseTouch, float(e.motion.x), float(e.motion.y), frame, out);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            touch(InputEvent::Up, kMouseTouch, float(e.button.x), float(e.button.y), frame, out);
            break;
        case SDL_FINGERDOWN: {
            // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide is
            // 640.
            const float wx = e.tfinger.x * float(windowWidth_), wy = e.tfinger.y * float(windowHeight_);
            if (fingers_.count(e.tfinger.fingerId) || !box_.contains(wx, wy)) break;
            const int id = freeFingerId();
            if (id < 0) break;  // more fingers than the game follows
            fingers_[e.tfinger.fingerId] = id;
            touch(InputEvent::Down, id, wx, wy, frame, out);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            const int id = it->second;
            // The id was copied first because erasing ends the iterator; it is then free for the
            // next finger.
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            touch(e.type == SDL_FINGERUP ? InputEvent::Up : InputEvent::Move, id, e.tfinger.x * float(windowWidth_),
                  e.tfinger.y * float(windowHeight_), frame, out);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: padAdded(e.cdevice.which); break;
        // Here `which` is an instance id, whereas in the added event above it is a device index.
        case SDL_CONTROLLERDEVICEREMOVED: padRemoved(SDL_JoystickID(e.cdevice.which), frame, out); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            key(buttonSource(e.cbutton.which), SdlKeyMap::forButton(SDL_GameControllerButton(e.cbutton.button)),
                e.type == SDL_CONTROLLERBUTTONDOWN, frame, out);
            break;
        case SDL_CONTROLLERAXISMOTION:
            axis(e.caxis.which, SDL_GameControllerAxis(e.caxis.axis), e.caxis.value, frame, out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // minimised_ is shared with the window events below, so if both kinds arrive for one
            // change the game hears of it once.
            if (!minimised_) simple(InputEvent::Background, frame, out);
            minimised_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (minimised_) simple(InputEvent::Foreground, frame, out);
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT:
            // A window event counts only when it changes minimised_; the SHOWN event of a newly
            // opened window therefore gives no Foreground.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                minimised_ = true;
                simple(InputEvent::Background, frame, out);
            } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                       minimised_) {
                minimised_ = false;
                simple(InputEvent::Foreground, frame, out);
            }
            break;
        default: break;
    }
    return false;
}
