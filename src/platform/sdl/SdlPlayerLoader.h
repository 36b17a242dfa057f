#pragma once
// Plays in a window through the egg-sdl module, loaded on first use from the folder of the
// running executable (never from a path the environment names). The executable itself links
// no SDL library.
#include <string>

#include "platform/headless/RunOptions.h"

class SdlPlayerLoader {
public:
    // Changes whenever RunOptions or the entry point change, so that a stale module is refused.
    static constexpr int kAbi = 1;
    // The module's file name, beside the executable.
    static constexpr const char* kModuleName = "egg-sdl.so";

    enum class eResult {
        Played,      // the window opened and the session ran; its exit status in `status`
        NoWindow,    // SDL is there but no window could be opened (`error` says why)
        Unavailable  // the module is missing or cannot be loaded (`error` says why)
    };
    static eResult play(const RunOptions& options, std::string& error, int& status);
    // Full path of the module for this executable; empty when the executable's path is unknown.
    static std::string modulePath();
};
