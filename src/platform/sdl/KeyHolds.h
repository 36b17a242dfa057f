#pragma once
// Which sources (the keyboard, each gamepad's buttons, each gamepad's stick) hold each key. A
// key goes down when its first holder presses it and up when its last holder lets go, so the
// d-pad, the stick and the arrow keys can hold "left" together without the game seeing
// repeated or early key events.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class KeyHolds {
public:
    // True when the key was up before (the game is to see it go down).
    bool press(int64_t source, const std::string& key);
    // True when this was the key's last holder (the game is to see it go up).
    bool release(int64_t source, const std::string& key);
    // Lets go of every key the source holds (a gamepad unplugged); returns the keys that went up.
    std::vector<std::string> releaseAll(int64_t source);
    bool isDown(const std::string& key) const;

private:
    std::set<std::pair<std::string, int64_t>> holds_;
};
