/*
 * Plays one level without a window, from its solution script if there is one, and reports how it
 * went. run() settles the options, prepares the save and screenshot folders, then steps a
 * GameSession frame by frame. After each frame the game's state JSON goes through readState(), and
 * the board status found there decides when the level counts as won. The session has to start
 * before the first frame, and finish() comes after the last one, before the summary is printed.
 */
#include "cli/HeadlessDemo.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/headless/GameSession.h"
#include "app/cAppDelegate.h"
#include "engine/Renderer.h"

namespace fs = std::filesystem;

namespace {

// The number after "key": at or after `from` (within the object that starts there); false
// when the key is absent or its value is not a number.
bool jsonNumber(const std::string& json, size_t from, const std::string& key, double& out) {
    const size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return false;
    // The 3 skips the two quotes and the colon around the key, so strtod starts right at the
    // value.
    const char* start = json.c_str() + at + key.size() + 3;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    // strtod leaves end at start when it read no number, as for null or a quoted string; out then
    // keeps its old value.
    if (end == start) return false;
    out = v;
    return true;
}

std::string shotName(long framesRun) {
    char name[32];
    // Padding to four digits keeps the files in frame order when sorted by name: frame 60 gives
    // frame_0060.png.
    std::snprintf(name, sizeof name, "frame_%04ld.png", framesRun);
    return name;
}

}  // namespace

HeadlessDemo::HeadlessDemo(const RunOptions& options, bool saveGiven) : options_(options), saveGiven_(saveGiven) {}

std::string HeadlessDemo::solutionPath(const std::string& contentRoot, int world, int level) {
    char name[48];
    std::snprintf(name, sizeof name, "w%d_l%02d.input", world, level);
    std::error_code ec;
    // A relative root such as "content" has no parent of its own, so it is made absolute first;
    // /repo/content with world 1, level 1 gives /repo/tests/solutions/w1_l01.input.
    const fs::path root = fs::weakly_canonical(fs::absolute(contentRoot, ec), ec);
    return (root.parent_path() / "tests" / "solutions" / name).string();
}

HeadlessDemo::Summary HeadlessDemo::readState(const std::string& json) {
    Summary s;
    double v = 0;
    const size_t profile = json.find("\"profile\":");
    if (profile != std::string::npos) {
        if (jsonNumber(json, profile, "curWorld", v)) s.world = int(v);
        if (jsonNumber(json, profile, "curLevel", v)) s.level = int(v);
        if (jsonNumber(json, profile, "LevelGold", v)) s.coins = long(v);
    }
    const size_t board = json.find("\"board\":");
    // 8 is the length of the key with its quotes and colon; a null board means no level is
    // running, and the status stays -1.
    if (board != std::string::npos && json.compare(board + 8, 4, "null") != 0) {
        s.hasLevel = true;
        if (jsonNumber(json, board, "status", v)) s.boardStatus = int(v);
    }
    return s;
}

int HeadlessDemo::run(const std::string& reason) {
    RunOptions o = options_;
    if (o.world == 0) o.world = o.level = 1;
    if (!o.seedGiven) o.seed = 1;  // the solution was found with this seed
    // A negative limit means none was given; 0 is kept and runs no frame.
    const long frames = o.frames >= 0 ? o.frames : kDefaultFrames;

    std::string note;
    if (o.input.empty()) {
        const std::string solution = solutionPath(o.content, o.world, o.level);
        if (fs::exists(solution)) {
            o.input = solution;
            note = "playing from " + solution;
        } else {
            note = "no solution for this level: playing without input";
        }
    } else {
        note = "playing from " + o.input;
    }

    std::error_code ec;
    fs::path tempSave;
    if (!saveGiven_) {
        char tmpl[] = "/tmp/egg_demo_XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::fprintf(stderr, "egg play: cannot create a save folder for the demo\n");
            return 1;
        }
        tempSave = tmpl;
        o.save = tempSave.string();
    }
    // Declared before the session and so destroyed after it: the folder goes only once the session
    // is gone, on each return from here on. The path is empty when the player named a save folder,
    // and then nothing is removed.
    struct RemoveOnExit {
        fs::path dir;
        ~RemoveOnExit() {
            std::error_code e;
            if (!dir.empty()) fs::remove_all(dir, e);
        }
    } cleanup{tempSave};

    const fs::path outDir = fs::path("out") / "demo";
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "egg play: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    // Shots of an earlier demo would mix with this one's.
    for (const auto& entry : fs::directory_iterator(outDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("frame_", 0) == 0 && entry.path().extension() == ".png") fs::remove(entry.path(), ec);
    }

    std::printf("egg play: %s: running the headless demo (world %d level %d, %s)\n", reason.c_str(), o.world,
                o.level, note.c_str());
    std::fflush(stdout);

    GameSession session(o);
    std::string error;
    if (int status = session.start(error)) {
        std::fprintf(stderr, "egg play: %s\n", error.c_str());
        return status;
    }
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    engine::Frame picture;
    int shots = 0;
    long wonAt = -1;
    Summary last;
    for (long frame = 0; frame < frames; ++frame) {
        const bool going = session.runFrame(frame, 1.0f / 60.0f);
        const long run = session.framesRun();
        // The frame that ends the session gets no shot.
        if (run > 0 && run % kShotEvery == 0 && going) {
            session.render(picture);
            if (picture.savePNG((outDir / shotName(run)).string())) ++shots;
        }
        last = readState(cAppDelegate::stateJson(run));
        if (wonAt < 0 && last.boardStatus == kBoardWon) wonAt = frame;
        // Stops when the session ends, the limit is reached or 120 frames have passed since the
        // win: won at frame 600, the last one is 720.
        const bool done = !going || frame + 1 == frames || (wonAt >= 0 && frame - wonAt >= kAfterWin);
        if (terminal && (frame % 10 == 0 || done)) {
            std::printf("\r  %5.1f s  frame %ld/%ld  %s  coins %ld   ", run / 60.0, run, frames,
                        !last.hasLevel ? "no level" : wonAt >= 0 ? "won" : "playing", last.coins);
            std::fflush(stdout);
        }
        if (done) break;
    }
    if (terminal) std::printf("\n");
    std::fflush(stdout);
    const long run = session.framesRun();
    if (!session.finish(run, error)) {
        std::fprintf(stderr, "egg play: %s\n", error.c_str());
        return 1;
    }
    char result[64];
    // wonAt counts from 0, so a win at index 599 took 600 frames, or 10.0 s.
    if (wonAt >= 0)
        std::snprintf(result, sizeof result, "won after %.1f s", (wonAt + 1) / 60.0);
    else
        std::snprintf(result, sizeof result, "%s", last.hasLevel ? "not won" : "no level was running");
    std::printf("demo: world %d level %d: %s; time %.1f s (%ld frames); coins %ld; %d screenshots in %s/\n",
                o.world, o.level, result, run / 60.0, run, last.coins, shots, outDir.c_str());
    std::fflush(stdout);  // before the game is torn down
    return 0;
}
