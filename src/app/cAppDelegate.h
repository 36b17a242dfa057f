#pragma once
// The application's side of the platform: launch, background and foreground, and the few
// entry points the platform runners use (keys, a level started from the command line, the
// end-of-run state).
#include <string>

class cGameRoot;

class cAppDelegate {
public:
    // Configures the engine (search paths, scale, design resolution, frame interval) and runs
    // the one scene holding the game root.
    static void applicationDidFinishLaunching();
    // Stops the frame loop / starts it again.
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // A key of the keyboard or gamepad mapping, by name (left right up down space x c z esc enter).
    static void onKey(const std::string& name, bool down);
    // True once the root's start-up sequence has run.
    static bool startupFinished();
    // Skips the menus: sets the profile's world and level and starts that level. Does
    // nothing for a level that the profile's progress tree does not hold.
    static void startLevel(int world, int level);
    // The level being played, "W:L", or "" when no board is up (the menus).
    static std::string playingLevel();
    // True when the profile's progress tree holds level `level` of world `world`.
    static bool hasLevel(int world, int level);
    // One JSON object describing the game at the end of a run.
    static std::string stateJson(long frame);
    // Drops the scene (and with it the game root).
    static void shutdown();
    static cGameRoot* root();
};
