#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Processes.h"
#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kContent = EGG_SOURCE_DIR "/content";

// `save` empty: the default save folder.
// The window is drawn in software unless `extra` says --renderer gles (a later option wins).
std::vector<std::string> playArgs(const std::string& save, std::initializer_list<std::string> extra) {
    std::vector<std::string> a = {EGG_COMMAND, "play", "--content", kContent, "--seed", "7", "--now", "1700000000",
                                  "--renderer", "soft"};
    if (!save.empty()) a.insert(a.end(), {"--save", save});
    a.insert(a.end(), extra);
    return a;
}

// The player's x in a state file; false when no level with a player was running.
bool playerX(const std::string& state, double& x) {
    const size_t player = state.find("\"player\":{");
    if (player == std::string::npos) return false;
    const size_t at = state.find("\"x\":", player);
    if (at == std::string::npos) return false;
    x = std::strtod(state.c_str() + at + 4, nullptr);
    return true;
}

// The lines of a recording that are events (not comments).
std::vector<std::string> eventLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

// The frame of the first line with `what` after the frame number; -1 when none.
long frameOf(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& l : lines) {
        const size_t sp = l.find(' ');
        if (sp != std::string::npos && l.compare(sp + 1, what.size(), what) == 0) return std::stol(l.substr(0, sp));
    }
    return -1;
}

class PlayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        std::string error;
        ASSERT_TRUE(x.start(error)) << error;
        // SDL's own software drawing, without GL: Mesa's GL driver keeps allocations that
        // leak checking would report (playArgs() asks for --renderer soft too).
        env = {{"DISPLAY", x.display().c_str()},
               {"WAYLAND_DISPLAY", nullptr},
               {"SDL_AUDIODRIVER", "dummy"},
               {"SDL_RENDER_DRIVER", "software"},
               {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    }
    // The id of the game's window, once it is mapped ("" after the time-out).
    std::string waitForWindow() {
        std::string id = shell(x.env() + "timeout 15 xdotool search --sync --onlyvisible --name '^Skull Egg$' 2>/dev/null");
        return id.substr(0, id.find('\n'));
    }
    void xdo(const std::string& args) {
        int status = 0;
        shell(x.env() + "xdotool " + args + " 2>&1", &status);
        EXPECT_EQ(status, 0) << "xdotool " << args;
    }
    // `egg run` with the recording (or no input), in a fresh save folder.
    std::string replayState(const TempDir& dir, const std::string& record, long frames, const std::string& extra = "") {
        const std::string state = (dir.path() / "run.json").string();
        fs::remove_all(dir.path() / "save_run");
        EggResult r = runEgg("run --content " + shellQuote(kContent) + " --save " +
                             shellQuote((dir.path() / "save_run").string()) + " --seed 7 --now 1700000000 --frames " +
                             std::to_string(frames) + (record.empty() ? "" : " --input " + shellQuote(record)) +
                             " --state " + shellQuote(state) + " " + extra);
        EXPECT_EQ(r.status, 0) << r.output;
        return readFile(state);
    }
    XvfbServer x;
    EnvChanges env;
};

}  // namespace

TEST_F(PlayWindow, KeysAndClicksReachTheGameAndTheRecordingReplays) {
    TempDir dir("egg_play");
    const std::string record = (dir.path() / "session.input").string();
    const std::string state = (dir.path() / "play.json").string();
    const std::string log = (dir.path() / "play.log").string();
    const long frames = 360;
    const pid_t pid = spawn(playArgs((dir.path() / "save_play").string(),
                                     {"--frames", std::to_string(frames), "--record", record, "--state", state}),
                            env, dir.str(), log);
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty()) << readFile(log);
    EXPECT_NE(shell(x.env() + "xdotool getwindowname " + window).find("Skull Egg"), std::string::npos);

    xdo("windowfocus --sync " + window);
    xdo("keydown Right");
    xdo("sleep 0.3 keyup Right");
    xdo("key space");
    xdo("key a");  // no meaning for the game: not recorded
    // Device 1334x750 in a window of the same size: the centre is the design centre.
    // (The pointer of a fresh server already sits on the screen's centre: no --sync here, it
    // would wait for a move that never comes.)
    xdo("mousemove --window " + window + " 667 375 sleep 0.1 click 1");
    // Half as wide: the picture is 667x375 with bars above and below; its centre is still the
    // design centre, and a click on a bar is no touch.
    xdo("windowsize " + window + " 667 750");
    xdo("sleep 0.3 mousemove --window " + window + " 333 375 sleep 0.1 click 1");
    xdo("mousemove --window " + window + " 333 50 sleep 0.1 click 1");

    ASSERT_EQ(waitExit(pid, 30), 0) << readFile(log);
    const std::vector<std::string> lines = eventLines(readFile(record));
    const long rightDown = frameOf(lines, "key right down"), rightUp = frameOf(lines, "key right up");
    ASSERT_GE(rightDown, 0) << readFile(record);
    EXPECT_GT(rightUp, rightDown);
    EXPECT_GE(frameOf(lines, "key space down"), rightUp);
    EXPECT_GE(frameOf(lines, "key space up"), frameOf(lines, "key space down"));
    int downs = 0;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("key a "), std::string::npos) << l;
        float px, py;
        long f;
        int id;
        if (std::sscanf(l.c_str(), "%ld down %d %f %f", &f, &id, &px, &py) == 4) {
            ++downs;
            EXPECT_EQ(id, 0);
            EXPECT_NEAR(px, 667.f, 2.5f) << l;
            EXPECT_NEAR(py, 375.f, 2.5f) << l;
        }
    }
    EXPECT_EQ(downs, 2) << readFile(record);

    const std::string played = readFile(state);
    ASSERT_NE(played.find("\"frame\":" + std::to_string(frames)), std::string::npos) << played;
    EXPECT_EQ(replayState(dir, record, frames), played);
}

TEST_F(PlayWindow, QuitRequestEndsTheSessionAndIsRecorded) {
    TempDir dir("egg_play");
    const std::string record = (dir.path() / "session.input").string();
    const std::string state = (dir.path() / "play.json").string();
    const std::string log = (dir.path() / "play.log").string();
    const std::string xdg = (dir.path() / "xdg").string();
    env["XDG_DATA_HOME"] = xdg.c_str();
    // A script given to play is part of the session: the recording holds it with the live input.
    const std::string script = (dir.path() / "given.input").string();
    std::ofstream(script) << "2 key z down\n3 key z up\n";
    const pid_t pid = spawn(playArgs("", {"--input", script, "--record", record, "--state", state}), env, dir.str(), log);
    ASSERT_FALSE(waitForWindow().empty()) << readFile(log);
    shell("sleep 0.5");
    ::kill(pid, SIGTERM);  // the desktop's way of closing: the same quit event as the close button
    ASSERT_EQ(waitExit(pid, 15), 0) << readFile(log);
    const std::vector<std::string> lines = eventLines(readFile(record));
    ASSERT_FALSE(lines.empty());
    const long quitFrame = frameOf(lines, "quit");
    ASSERT_GT(quitFrame, 10) << readFile(record);
    EXPECT_EQ(lines.back(), std::to_string(quitFrame) + " quit");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "2 key z down");
    EXPECT_EQ(lines[1], "3 key z up");
    const std::string played = readFile(state);
    // The quit frame itself runs no update.
    EXPECT_NE(played.find("{\"frame\":" + std::to_string(quitFrame) + ","), std::string::npos) << played;
    EXPECT_EQ(replayState(dir, record, quitFrame + 100), played);
    // The profile went to the player's save folder.
    EXPECT_TRUE(fs::exists(dir.path() / "xdg" / "eggcore" / "datag.xml"));
}

TEST_F(PlayWindow, HeldArrowKeyMovesTheEggInALevel) {
    TempDir dir("egg_play");
    const std::string record = (dir.path() / "session.input").string();
    const std::string state = (dir.path() / "play.json").string();
    const std::string log = (dir.path() / "play.log").string();
    const long frames = 540;
    const pid_t pid = spawn(playArgs((dir.path() / "save_play").string(), {"--level", "1:1", "--frames", "540",
                                                                           "--record", record, "--state", state}),
                            env, dir.str(), log);
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty()) << readFile(log);
    xdo("windowfocus --sync " + window);
    // The level runs about two seconds after start (later on a loaded machine, where frames
    // fall behind real time); hold right for two seconds well inside it.
    shell("sleep 4.5");
    xdo("keydown Right");
    shell("sleep 2");
    xdo("keyup Right");
    const int status = waitExit(pid, 30);
    const std::string played = readFile(state);
    double moved = 0, still = 0;
    if (!playerX(played, moved)) GTEST_SKIP() << "level 1 of world 1 has no player yet: " << played;
    ASSERT_EQ(status, 0) << readFile(log);
    const long pressed = frameOf(eventLines(readFile(record)), "key right down");
    ASSERT_GT(pressed, 130) << "pressed before the level ran\n" << readFile(record);
    EXPECT_EQ(replayState(dir, record, frames, "--level 1:1"), played);
    const std::string without = replayState(dir, "", frames, "--level 1:1");
    ASSERT_TRUE(playerX(without, still)) << without;
    EXPECT_GT(moved, still + 50.0) << "holding right for two seconds moves the egg to the right\n"
                                   << played << "\n" << without << "\n" << readFile(record);
}

TEST_F(PlayWindow, WindowShowsTheRenderedFrame) {
    if (!onPath("import") || !onPath("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    TempDir dir("egg_play");
    const std::string shot = (dir.path() / "frame.png").string();
    const std::string grab = (dir.path() / "window.png").string();
    const std::string log = (dir.path() / "play.log").string();
    // Two seconds after start the main menu stands still.
    const pid_t pid =
        spawn(playArgs((dir.path() / "save").string(), {"--frames", "240", "--shot", "150:" + shot}), env, dir.str(), log);
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty()) << readFile(log);
    shell("sleep 3");  // about frame 180
    shell(x.env() + "import -window " + window + " " + shellQuote(grab));
    EXPECT_EQ(waitExit(pid, 30), 0) << readFile(log);
    ASSERT_TRUE(fs::exists(shot)) << readFile(log);
    ASSERT_TRUE(fs::exists(grab));
    auto mean = [](const std::string& file) {
        return std::strtod(shell("convert " + shellQuote(file) + " -format '%[fx:mean]' info:").c_str(), nullptr);
    };
    const double frameMean = mean(shot), windowMean = mean(grab);
    ASSERT_GT(frameMean, 0.05) << "the main menu is shown";
    EXPECT_NEAR(windowMean, frameMean, frameMean * 0.1);
    // Same picture, pixel for pixel up to scaling filters: the difference is small.
    const std::string diff = shell("compare -metric RMSE " + shellQuote(shot) + " " + shellQuote(grab) +
                                   " null: 2>&1 | sed 's/.*(\\(.*\\))/\\1/'");
    EXPECT_LT(std::strtod(diff.c_str(), nullptr), 0.02) << diff;
}

// With --renderer gles the GPU (Mesa's llvmpipe on the X server) draws the window from the
// draw list; the window shows the frame the software renderer shoots, and says nothing about
// drawing in software.
TEST_F(PlayWindow, GlesWindowShowsTheRenderedFrame) {
    if (!onPath("import") || !onPath("compare")) GTEST_SKIP() << "ImageMagick is not installed";
    TempDir dir("egg_play");
    const std::string shot = (dir.path() / "frame.png").string();
    const std::string grab = (dir.path() / "window.png").string();
    const std::string log = (dir.path() / "play.log").string();
    // Mesa's GLX driver leaves a few hundred bytes behind when it is unloaded, out of reach of
    // leak checking's suppressions (the library is gone by then); the headless GLES tests
    // check the backend's own memory.
    EnvChanges glEnv = env;
    glEnv["ASAN_OPTIONS"] = "detect_leaks=0";
    const pid_t pid = spawn(playArgs((dir.path() / "save").string(),
                                     {"--renderer", "gles", "--frames", "240", "--shot", "150:" + shot}),
                            glEnv, dir.str(), log);
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty()) << readFile(log);
    shell("sleep 3");  // about frame 180: the main menu stands still
    shell(x.env() + "import -window " + window + " " + shellQuote(grab));
    EXPECT_EQ(waitExit(pid, 30), 0) << readFile(log);
    ASSERT_TRUE(fs::exists(shot)) << readFile(log);
    ASSERT_TRUE(fs::exists(grab));
    EXPECT_EQ(readFile(log).find("drawing in software"), std::string::npos) << readFile(log);
    const std::string size = shell("identify -format '%wx%h' " + shellQuote(grab));
    EXPECT_EQ(size, "1334x750") << "the window holds the frame unscaled on a 1600x1000 screen";
    const std::string diff = shell("compare -metric RMSE " + shellQuote(shot) + " " + shellQuote(grab) +
                                   " null: 2>&1 | sed 's/.*(\\(.*\\))/\\1/'");
    EXPECT_LT(std::strtod(diff.c_str(), nullptr), 0.02) << diff;
}

TEST_F(PlayWindow, PacedToSixtyFramesASecond) {
    TempDir dir("egg_play");
    const std::string log = (dir.path() / "play.log").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(playArgs((dir.path() / "save").string(), {"--frames", "150"}), env, dir.str(), log);
    ASSERT_EQ(waitExit(pid, 30), 0) << readFile(log);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 2.45);  // 150 frames of 1/60 s
    EXPECT_LT(seconds, 15.0);  // slower only when a frame takes longer than 1/60 s (sanitizer builds)
}

TEST_F(PlayWindow, UnusableDisplayFallsBackToTheDemo) {
    TempDir dir("egg_play");
    EnvChanges broken = {{"DISPLAY", ":31999"}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_AUDIODRIVER", "dummy"}};
    const std::string log = (dir.path() / "play.log").string();
    const pid_t pid = spawn(playArgs((dir.path() / "save").string(), {"--frames", "61"}), broken, dir.str(), log);
    ASSERT_EQ(waitExit(pid, 60), 0) << readFile(log);
    const std::string out = readFile(log);
    EXPECT_NE(out.find("no window"), std::string::npos) << out;
    EXPECT_NE(out.find("running the headless demo"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "demo" / "frame_0060.png"));
}

struct PlayUsage {
    const char* args;
    int status;
    const char* says;
};

class PlayUsageCases : public ::testing::TestWithParam<PlayUsage> {};

TEST_P(PlayUsageCases, ExitStatusAndMessage) {
    EggResult r = runEgg(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayUsageCases,
                         ::testing::Values(PlayUsage{"play --help", 0, "--record FILE"},
                                           PlayUsage{"play --help", 0, "F11"},
                                           PlayUsage{"play --record", 2, "option --record needs a value"},
                                           PlayUsage{"play --frames -3", 2, "bad frame count"},
                                           PlayUsage{"play --size 10x10", 2, "bad size"},
                                           PlayUsage{"run --record x.input", 2, "unknown option '--record'"},
                                           PlayUsage{"play --content /no/such/dir --frames 1", 1, "does not exist"}));
