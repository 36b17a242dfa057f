/*
 * Keeps (key, source) pairs in an ordered set and reports a change just for a key's first and last
 * holder.
 */
#include "platform/sdl/KeyHolds.h"

bool KeyHolds::isDown(const std::string& key) const {
    // Pairs sort by key, then source, so the lowest source value finds the key's first holder.
    auto it = holds_.lower_bound({key, INT64_MIN});
    return it != holds_.end() && it->first == key;
}

bool KeyHolds::press(int64_t source, const std::string& key) {
    const bool wasDown = isDown(key);
    holds_.insert({key, source});
    return !wasDown;
}

bool KeyHolds::release(int64_t source, const std::string& key) {
    if (!holds_.erase({key, source})) return false;
    return !isDown(key);
}

std::vector<std::string> KeyHolds::releaseAll(int64_t source) {
    std::vector<std::string> held;
    // Collected first, because release() erases from the set being walked.
    for (const auto& [key, s] : holds_)
        if (s == source) held.push_back(key);
    std::vector<std::string> up;
    for (const std::string& key : held)
        if (release(source, key)) up.push_back(key);
    return up;
}
