// The egg command: play the game, run it headless from an input script, check content.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/DrawingOptions.h"
#include "platform/headless/GameSession.h"
#include "cli/LintCommand.h"
#include "cli/MapCommand.h"
#include "cli/PlayCommand.h"
#include "platform/headless/RunOptions.h"
#include "cli/BackendChoice.h"

#ifndef EGG_VERSION
// Used when the build defines no version.
#define EGG_VERSION "0.0.0"
#endif

namespace {

const char* kUsage =
    "usage: egg <command> [options]\n"
    "\n"
    "commands:\n"
    "  play    the game in a window (a headless demo when there is no display)\n"
    "  run     the game headless, as fast as possible, with dt = 1/60 s\n"
    "  lint    check content files\n"
    "  map     draw a whole level into one picture\n"
    "\n"
    "egg --help, egg <command> --help, egg --version\n";

// Shared text: run prints it here, and main() passes it on to playCommand() for its own help.
const char* kRunOptions =
    "options:\n"
    "  --content DIR       content root (holds hd/); default $EGG_CONTENT, else the shipped content\n"
    "  --save DIR          writable folder for the profile; default $XDG_DATA_HOME/eggcore\n"
    "  --lang CODE         device language (en zh fr it de es ru ja nl ko ...); default from $LANG\n"
    "  --size WxH          device frame size in pixels; default 1334x750\n"
    "  --seed N            random generator seed; default 1 (run) or the time (play)\n"
    "  --now EPOCH         wall clock at start, then advancing with frame time\n"
    "  --frames N          stop after N frames (run); default 600\n"
    "  --level W:L         skip the menus and start level L of world W\n"
    "  --input FILE        input script\n"
    "  --events FILE       JSON lines: analytics events and platform calls\n"
    "  --state FILE        JSON state at the end\n"
    "  --mix FILE.wav      run: the sound of the run mixed offline (44.1 kHz stereo)\n"
    "  --shot N:FILE.png   save the rendered frame after frame N (repeatable)\n"
    "  --consent yes|no    consent answer of the desktop bridge; default yes\n"
    "  --ads off|sim       ad provider of the desktop bridge; default off\n";

// first is the index of the first argument to look at, so the program and command names can be
// skipped. A match counts wherever it stands after that.
bool wantsHelp(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
    return false;
}

// Runs a whole session in one go: parse, fill in defaults, choose the backend, start, run, finish.
// Exit status 2 means refused options, 1 that finish() failed, and a failed start passes on its
// own status.
int runCommand(int argc, char** argv) {
    if (wantsHelp(argc, argv, 2)) {
        std::printf("usage: egg run [options]\n\nRuns the game headless with a fixed frame time of 1/60 s.\n\n%s%s", kRunOptions,
                    kDrawingOptionsHelp);
        return 0;
    }
    RunOptions options = RunOptions::defaults(EGG_DEFAULT_CONTENT);
    std::string error;
    if (!options.parse(argc, argv, 2, true, error)) {
        std::fprintf(stderr, "egg run: %s (see egg run --help)\n", error.c_str());
        return 2;
    }
    // Has to come after parse(), because it fills in only a thread count that is still open.
    applyDrawingDefaults(options, true);
    // Declared before the session and so destroyed after it: the session is handed a backend
    // pointer obtained from this object.
    BackendChoice backend;
    GameSession session(options);
    // Null, for the software renderer, is passed on as it is.
    session.setRenderBackend(backend.start(options.renderer, "egg run"));
    if (int status = session.start(error)) {
        std::fprintf(stderr, "egg run: %s\n", error.c_str());
        return status;
    }
    long frames = session.runHeadless();
    if (!session.finish(frames, error)) {
        std::fprintf(stderr, "egg run: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The command must come first: only argv[1] is read here, and the options belong after it.
int main(int argc, char** argv) {
    if (argc < 2) {
        // A call without a command is an error, so the usage goes to stderr with status 2; when
        // asked for, it goes to stdout with 0.
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (cmd == "--version") {
        std::printf("egg %s\n", EGG_VERSION);
        return 0;
    }
    // Each command gets the full argv and starts at index 2; lint and map are told so by the last
    // argument, run and play use it on their own.
    if (cmd == "run") return runCommand(argc, argv);
    if (cmd == "play") return playCommand(argc, argv, kRunOptions);
    if (cmd == "lint") return lintCommand(argc, argv, 2);
    if (cmd == "map") return mapCommand(argc, argv, 2);
    std::fprintf(stderr, "egg: unknown command '%s'\n%s", cmd.c_str(), kUsage);
    return 2;
}
