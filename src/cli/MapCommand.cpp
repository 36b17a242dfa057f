/*
 * Draws a level as one PNG, and can trace the path a script takes through it. The arguments split
 * in two: the map's own go into MapArgs, while those of egg run are kept as pairs and handed to
 * RunOptions. With a script the level runs twice: first with the input, sampling the board into a
 * PathTrace after each frame, then afresh without it until the level is in play. That second board
 * is drawn together with the trace and saved. Each run is a LevelRun with its own save folder, so
 * neither sees the other's progress.
 */
#include "cli/MapCommand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/GameSession.h"
#include "platform/headless/LevelMap.h"
#include "platform/headless/PathTrace.h"
#include "platform/headless/RunOptions.h"
#include "board/cBoard.h"
#include "app/cGameRoot.h"

#ifndef EGG_DEFAULT_CONTENT
#define EGG_DEFAULT_CONTENT "content"
#endif

namespace {

const char* kMapUsage =
    "usage: egg map W:L FILE.png [--scale S] [--input SCRIPT] [options]\n"
    "\n"
    "Draws level L of world W whole into one PNG picture: the parallax background behind,\n"
    "every object where it starts, no head-up display, and the overlays:\n"
    "  outlines by kind: traps red, loot gold, enemies orange, bosses purple, pit stops cyan,\n"
    "  exits green, switches blue; a line from each switch to what it drives, with the link\n"
    "  number; the egg's start; with --input, the path the egg takes when the script plays\n"
    "  (white), a red cross at each death, a cyan dot at each pit stop reached, a gold dot at\n"
    "  the win.\n"
    "\n"
    "options:\n"
    "  --scale S          picture pixels per level pixel; default: the longer side at most 4096 px\n"
    "  --input SCRIPT     an input script for egg run --level W:L (a level solution)\n"
    "  --frames N         frames the script plays at most; default: until it quits, at most 36000\n"
    "  --no-background    leave the parallax background out\n"
    "  --no-kinds         no outlines\n"
    "  --no-links         no switch links\n"
    "  --no-start         no start mark\n"
    "  --no-path          no path (the script still plays)\n"
    "  --shapes           the physics: every fixture (static green, kinematic blue, dynamic\n"
    "                     yellow, sensors magenta) and every joint (orange)\n"
    "  --content DIR, --seed N, --now EPOCH, --size WxH, --lang CODE   as for egg run\n"
    "                     (defaults: seed 1, now 1700000000, a fresh save folder)\n"
    "\n"
    "exit status: 0 written, 1 the level or picture could not be made, 2 bad usage\n";

// Frames a level gets to come up, and a script to play, at most.
constexpr long kStartFrames = 900;
// 36000 frames of 1/60 s are ten minutes of play.
constexpr long kMaxScriptFrames = 36000;
// Frames run after the win, so that the win mark lands where the egg stops.
constexpr long kAfterWin = 30;

// A fresh save folder for one session, removed with the object.
class ScratchSave {
public:
    ScratchSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "egg_map_XXXXXX").string();
        // mkdtemp writes the final name into the pattern itself, so it needs writable memory; on
        // failure path_ stays empty, which LevelRun::start() reports.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchSave() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct MapArgs {
    int world = 0, level = 0;
    std::string out;
    float scale = 0.f;  // 0: the default
    // -1: not given, so a script may play up to kMaxScriptFrames.
    long frames = -1;
    LevelMap::Overlays overlays;
    // Option and value alternate, so the options sit at the even indexes.
    std::vector<std::string> runArgs;  // handed to RunOptions
};

bool parseLevel(const char* text, int& world, int& level) {
    char tail = 0;
    // The extra %c catches trailing text: "1:2" converts two items, "1:2x" three and is refused.
    // Numbers below 1 are refused too.
    return std::sscanf(text, "%d:%d%c", &world, &level, &tail) == 2 && world > 0 && level > 0;
}

// Fills a from the command line; on false, error holds the message. Only the map's own options
// have their values checked here, those in runArgs not until LevelRun::start() parses them.
bool parseArgs(int argc, char** argv, int first, MapArgs& a, std::string& error) {
    std::vector<std::string> positional;
    for (int i = first; i < argc; ++i) {
        const std::string opt = argv[i];
        // Takes the next argument as it stands, even one that starts with a dash, and moves i past
        // it.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = opt + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (opt == "--scale") {
            if (!value(v)) return false;
            char* end = nullptr;
            a.scale = std::strtof(v.c_str(), &end);
            // Written as !(scale > 0) so that NaN, which strtof accepts, is refused as well; empty
            // text gives 0 and fails the same test.
            if (!end || *end || !(a.scale > 0.f) || a.scale > 64.f) {
                error = "--scale wants a number above 0 and at most 64, not '" + v + "'";
                return false;
            }
        } else if (opt == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            a.frames = std::strtol(v.c_str(), &end, 10);
            // A number too large for a long comes back as LONG_MAX and fails the upper bound.
            if (!end || *end || a.frames < 0 || a.frames > kMaxScriptFrames) {
                error = "--frames wants a count from 0 to " + std::to_string(kMaxScriptFrames) + ", not '" + v + "'";
                return false;
            }
        } else if (opt == "--no-background") {
            a.overlays.background = false;
        } else if (opt == "--no-kinds") {
            a.overlays.kinds = false;
        } else if (opt == "--no-links") {
            a.overlays.links = false;
        } else if (opt == "--no-start") {
            a.overlays.start = false;
        } else if (opt == "--shapes") {
            a.overlays.shapes = true;
        } else if (opt == "--no-path") {
            a.overlays.path = false;
        } else if (opt == "--input" || opt == "--content" || opt == "--seed" || opt == "--now" || opt == "--size" ||
                   opt == "--lang") {
            if (!value(v)) return false;
            a.runArgs.push_back(opt);
            a.runArgs.push_back(v);
        } else if (!opt.empty() && opt[0] == '-') {
            error = "unknown option " + opt;
            return false;
        } else {
            positional.push_back(opt);
        }
    }
    if (positional.size() != 2) {
        error = "wants a level W:L and a picture file";
        return false;
    }
    if (!parseLevel(positional[0].c_str(), a.world, a.level)) {
        error = "the level is W:L with numbers from 1, not '" + positional[0] + "'";
        return false;
    }
    a.out = positional[1];
    return true;
}

// One session of the level: the options of egg run with a fresh save folder.
struct LevelRun {
    // Declared before session and so destroyed after it: the folder is removed once the session is
    // gone.
    ScratchSave save;
    std::unique_ptr<GameSession> session;
    long frame = 0;

    // Returns 0 when the session is up, 2 for options that RunOptions refuses, otherwise 1 or the
    // session's own status; mapCommand() exits with it.
    int start(const MapArgs& a, bool withInput, std::string& error) {
        if (save.path().empty()) {
            error = "cannot make a scratch save folder";
            return 1;
        }
        std::vector<std::string> args = {"--save", save.path(), "--seed", "1", "--now", "1700000000", "--level",
                                         std::to_string(a.world) + ":" + std::to_string(a.level)};
        // The user's options come after the defaults above. The picture's run leaves out --input
        // with its value and keeps the rest, so both runs share the same content, seed and size.
        for (size_t i = 0; i + 1 < a.runArgs.size(); i += 2)
            if (withInput || a.runArgs[i] != "--input") {
                args.push_back(a.runArgs[i]);
                args.push_back(a.runArgs[i + 1]);
            }
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must not grow or change from here
        // on.
        for (std::string& s : args) argv.push_back(s.data());
        RunOptions options = RunOptions::defaults(EGG_DEFAULT_CONTENT);
        if (!options.parse(int(argv.size()), argv.data(), 0, true, error)) return 2;
        session = std::make_unique<GameSession>(options);
        return session->start(error);
    }
    // frame is the number of the next frame; after a step, the one just run is frame - 1.
    bool step() { return session->runFrame(frame++, 1.0f / 60.0f); }
    static cBoard* board() { return cGameRoot::m_this ? cGameRoot::m_this->getBoard() : nullptr; }
    // Runs until the level is being played; false when it never comes up.
    bool untilPlaying() {
        // The test comes before the step, so no further frame runs once the level is in play; 900
        // frames give it 15 s of game time.
        for (long i = 0; i < kStartFrames; ++i) {
            cBoard* b = board();
            if (b && b->getLevelStatus() == BoardStatusPlay && !b->levelEntities.empty()) return true;
            if (!step()) return false;
        }
        return false;
    }
};

}  // namespace

int mapCommand(int argc, char** argv, int first) {
    // Help wins over everything else, even over arguments that would be refused.
    for (int i = first; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kMapUsage, stdout);
            return 0;
        }
    MapArgs args;
    std::string error;
    if (!parseArgs(argc, argv, first, args, error)) {
        std::fprintf(stderr, "egg map: %s (see egg map --help)\n", error.c_str());
        return 2;
    }
    bool haveInput = false;
    // Stepping by 2 looks at the options only, never at their values.
    for (size_t i = 0; i < args.runArgs.size(); i += 2) haveInput |= args.runArgs[i] == "--input";

    // The path first, in a run of its own: the picture shows every object at its start.
    PathTrace path;
    // The block ends the first session before the next one starts; LevelRun::board() reads a
    // single global root, so two sessions at once could not be told apart.
    if (haveInput) {
        LevelRun run;
        if (int status = run.start(args, true, error)) {
            std::fprintf(stderr, "egg map: %s\n", error.c_str());
            return status;
        }
        const long limit = args.frames >= 0 ? args.frames : kMaxScriptFrames;
        long wonAt = -1;
        for (long i = 0; i < limit; ++i) {
            if (!run.step()) break;
            path.sample(LevelRun::board(), run.frame - 1);
            if (path.won() && wonAt < 0) wonAt = i;
            // A win at i = 100 lets the script run on through i = 130.
            if (wonAt >= 0 && i - wonAt >= kAfterWin) break;
        }
    }

    LevelRun run;
    if (int status = run.start(args, false, error)) {
        std::fprintf(stderr, "egg map: %s\n", error.c_str());
        return status;
    }
    if (!run.untilPlaying()) {
        std::fprintf(stderr, "egg map: level %d:%d did not start (is it in the profile template?)\n", args.world,
                     args.level);
        return 1;
    }
    // Not null here: untilPlaying() returns true only after finding a board.
    cBoard* board = LevelRun::board();
    const float scale = args.scale > 0.f ? args.scale : LevelMap::defaultScale(board->levelLine.worldSize);
    LevelMap map;
    engine::Frame picture;
    // Without a script there is no trace, and draw() gets null in its place.
    if (!map.draw(*board, scale, args.overlays, haveInput ? &path : nullptr, picture, error)) {
        std::fprintf(stderr, "egg map: %s\n", error.c_str());
        return 1;
    }
    if (!picture.savePNG(args.out)) {
        std::fprintf(stderr, "egg map: cannot write %s\n", args.out.c_str());
        return 1;
    }
    std::printf("%s: level %d:%d, %d x %d px at scale %g", args.out.c_str(), args.world, args.level, picture.width,
                picture.height, double(scale));
    if (haveInput)
        std::printf(", path of %ld frames, %s", path.samples(), path.won() ? "won" : "not won");
    std::printf("\n");
    return 0;
}
