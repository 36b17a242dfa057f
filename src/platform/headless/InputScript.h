#pragma once
// The input script of headless runs: one event per line, "#" starts a comment, frames count
// from 0, coordinates in design units (origin bottom-left).
//   <frame> down|move|up|cancel <id> <x> <y>
//   <frame> tap <x> <y>              (down now, up one frame later, touch id 9)
//   <frame> key <name> down|up       (left right up down space x c z esc enter)
//   <frame> background | foreground | quit
#include <string>
#include <vector>

struct InputEvent {
    enum Kind { Down, Move, Up, Cancel, Key, Background, Foreground, Quit };
    long frame = 0;
    Kind kind = Down;
    int id = 0;
    float x = 0.f, y = 0.f;
    std::string key;
    bool keyDown = false;
    int line = 0;  // source line, for messages
};

class InputScript {
public:
    // Largest script read (a recorded hour of play is well under 1 MB) and the last frame an
    // event may name (the most frames a run may ask for).
    static constexpr size_t kMaxBytes = size_t(8) << 20;
    static constexpr long kMaxFrame = 100000000;
    // Largest touch id (ids are ints in the touch dispatcher).
    static constexpr long kMaxTouchId = 1000000;

    // Parses the text; on error returns false with "line N: message" in `error`.
    static bool parse(const std::string& text, std::vector<InputEvent>& out, std::string& error);
    static bool load(const std::string& path, std::vector<InputEvent>& out, std::string& error);
    // The script text of a list of events (for recording); taps are written as down/up.
    static std::string format(const std::vector<InputEvent>& events);
    static bool isKeyName(const std::string& name);
};
