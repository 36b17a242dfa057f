/*
 * Runs the game in an SDL window, or falls back to the headless demo and tells it why. The options
 * are parsed first, then the ones left open are filled in, and the finished set goes to whichever
 * of the two plays. A window that cannot be opened leads to the demo as well, but an error once
 * the player runs ends the command with its status.
 */
#include "PlayCommand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "DrawingOptions.h"
#include "HeadlessDemo.h"
#include "RunOptions.h"
#ifdef EGG_HAVE_SDL
#include "platform/sdl/SdlPlayer.h"
#endif

namespace {

const char* kPlayOptions =
    "  --frames N          (play) stop after N frames; default: until the window is closed\n"
    "                      (the demo: 1800 frames, or 2 s after the level is won)\n"
    "  --record FILE       write the session's input as an input script for egg run --input\n"
    "\n"
    "In the window: arrows, space, x, c, z, esc and enter as in the input script; mouse button 1\n"
    "touches; F11 toggles fullscreen. Gamepads: left stick / d-pad move, A jumps, X acts, Y changes,\n"
    "Start pauses.\n";

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Variables that are set but empty count as missing.
    return (x && *x) || (wayland && *wayland);
}

bool named(int argc, char** argv, const char* option) {
    // Index 2 is the first argument after the program and command names.
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], option)) return true;
    return false;
}

}  // namespace

int playCommand(int argc, char** argv, const char* commonOptions) {
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf(
                "usage: egg play [options]\n\nPlays the game in a window, paced to 60 frames per second. Without a\n"
                "display it runs the headless demo: the first level played from its solution, a\n"
                "screenshot every second in out/demo/, and a summary.\n\n%s%s%s",
                commonOptions, kDrawingOptionsHelp, kPlayOptions);
            return 0;
        }
    RunOptions options = RunOptions::defaults(EGG_DEFAULT_CONTENT);
    options.frames = -1;  // no limit unless asked
    std::string error;
    if (!options.parse(argc, argv, 2, false, error)) {
        std::fprintf(stderr, "egg play: %s (see egg play --help)\n", error.c_str());
        return 2;
    }
    applyDrawingDefaults(options, false);
    // seedGiven stays false, so the demo still replaces this seed with 1, the one its solutions
    // were found with; a window keeps the time.
    if (!options.seedGiven) options.seed = uint32_t(std::time(nullptr));
    if (!options.nowGiven) {
        // Fixed now, so that a recording can name it.
        options.now = int64_t(std::time(nullptr));
        options.nowGiven = true;
    }

    std::string why = "no display";
#ifdef EGG_HAVE_SDL
    if (hasDisplay()) {
        SdlPlayer player(options);
        if (player.openWindow(error)) {
            if (int status = player.run(error)) {
                std::fprintf(stderr, "egg play: %s\n", error.c_str());
                return status;
            }
            return 0;
        }
        // The reason is kept for the demo to print, and the player is destroyed at the end of this
        // block, before the demo starts.
        why = "no window (" + error + ")";
    }
#else
    if (hasDisplay()) why = "built without SDL";
#endif
    // The demo has to know whether --save was typed, since without it a temporary folder replaces
    // options.save.
    HeadlessDemo demo(options, named(argc, argv, "--save"));
    return demo.run(why);
}
