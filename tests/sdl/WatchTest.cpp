// egg play --watch under Xvfb: an edit of the level's line file shows in the window within a
// second; a broken edit shows the lint's message while the game keeps running.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "Processes.h"
#include "support/EggRun.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void replaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file.string());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary) << text;
}

// Pixels whose colour differs by more than 48 in a channel.
long differing(const engine::Frame& a, const engine::Frame& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 48) {
                ++n;
                break;
            }
    return n;
}

// Sanitized builds run the game several times slower than real time: waits stretch.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlow = 10.0;
#else
constexpr double kSlow = 1.0;
#endif

// The game's length: long enough to outlast the test's waits (the window must still be there
// for the last screenshot), which stretch under the sanitizers.
const std::string kFrames = std::to_string(kSlow > 1.0 ? 2400 : 600);

// Waits until the log holds `text`; false after `seconds`.
bool waitForLog(const std::string& log, const std::string& text, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
        if (readFile(log).find(text) != std::string::npos) return true;
        shell("sleep 0.1");
    }
    return false;
}

}  // namespace

TEST(PlayWatch, EditMovesTheObjectAndABrokenFileShowsTheLint) {
    if (!XvfbServer::available() || !onPath("import")) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick missing";
    XvfbServer x;
    std::string error;
    ASSERT_TRUE(x.start(error)) << error;
    EnvChanges env = {{"DISPLAY", x.display().c_str()}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_AUDIODRIVER", "dummy"},
                      {"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    // A content root of our own whose levels folder can be edited; the rest is linked.
    TempDir dir("egg_watch");
    const fs::path hd = dir.path() / "content" / "hd";
    fs::create_directories(hd);
    for (const char* sub : {"fonts", "particles", "sounds", "textures", "xml"})
        fs::create_directory_symlink(fs::path(EGG_SOURCE_DIR) / "content" / "hd" / sub, hd / sub);
    fs::copy(fs::path(EGG_SOURCE_DIR) / "content" / "hd" / "levels", hd / "levels");
    const fs::path line = hd / "levels" / "w1_l01_line.xml";
    const std::string log = (dir.path() / "play.log").string();
    const pid_t pid = spawn({EGG_COMMAND, "play", "--content", (dir.path() / "content").string(), "--save",
                             (dir.path() / "save").string(), "--seed", "1", "--now", "1700000000", "--watch",
                             "--level", "1:1", "--frames", kFrames},
                            env, dir.str(), log);
    std::string id = shell(x.env() + "timeout 15 xdotool search --sync --onlyvisible --name '^Skull Egg$' 2>/dev/null");
    id = id.substr(0, id.find('\n'));
    ASSERT_FALSE(id.empty()) << readFile(log);
    auto shot = [&](const std::string& name) {
        const std::string file = (dir.path() / (name + ".png")).string();
        shell(x.env() + "timeout 30 import -window " + id + " " + shellQuote(file));
        engine::Frame f;
        EXPECT_TRUE(golden::loadPNG(file, f)) << file;
        return f;
    };
    ASSERT_TRUE(waitForLog(log, "watching the", 30 * kSlow)) << readFile(log);
    // The egg comes to rest: two shots half a second apart that hardly differ.
    engine::Frame still = shot("still");
    long noise = 0;
    for (int i = 0; i < 20; ++i) {
        shell("sleep 0.5");
        const engine::Frame next = shot("still");
        noise = differing(still, next);
        still = next;
        if (noise >= 0 && noise < 3000) break;
    }
    // The signpost next to the egg moves 280 px to the right; within a second the window shows it.
    replaceInFile(line, "StartPos=\"122 112\"", "StartPos=\"402 112\"");
    shell("sleep " + std::to_string(1.0 * kSlow));
    const engine::Frame moved = shot("moved");
    const long change = differing(still, moved);
    EXPECT_GT(change, noise + 2000) << "noise " << noise << ", change " << change << "\n" << readFile(log);
    EXPECT_NE(readFile(log).find("level 1:1 reloaded"), std::string::npos) << readFile(log);

    replaceInFile(line, "<Line ", "<Line Bad= ");
    ASSERT_TRUE(waitForLog(log, line.string() + ":8: error:", 2 * kSlow)) << readFile(log);
    shell("sleep " + std::to_string(0.3 * kSlow));
    const engine::Frame broken = shot("broken");
    // The message panel over the top of the window, dark red; the game still runs.
    const engine::Color4B panel = broken.pixel(broken.width - 20, 8);
    EXPECT_TRUE(panel.r > panel.g + 40 && panel.r > panel.b + 40) << int(panel.r) << "," << int(panel.g) << "," << int(panel.b);
    EXPECT_EQ(::kill(pid, 0), 0) << "the game stopped";
    EXPECT_EQ(waitExit(pid, 60 * kSlow), 0) << readFile(log);
}

// F1 lays the physics shapes over the picture, F6 saves the level played so far as a solution
// candidate (which replays), F5 puts the egg back at the start.
TEST(PlayDesignerKeys, ShapesCandidateAndRestart) {
    if (!XvfbServer::available() || !onPath("import")) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick missing";
    XvfbServer x;
    std::string error;
    ASSERT_TRUE(x.start(error)) << error;
    EnvChanges env = {{"DISPLAY", x.display().c_str()}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_AUDIODRIVER", "dummy"},
                      {"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    TempDir dir("egg_keys");
    const std::string content = EGG_SOURCE_DIR "/content";
    const std::string log = (dir.path() / "play.log").string(), state = (dir.path() / "play.json").string();
    const pid_t pid = spawn({EGG_COMMAND, "play", "--content", content, "--save", (dir.path() / "save").string(), "--seed",
                             "1", "--now", "1700000000", "--watch", "1:1", "--frames", "540", "--state", state},
                            env, dir.str(), log);
    std::string id = shell(x.env() + "timeout 15 xdotool search --sync --onlyvisible --name '^Skull Egg$' 2>/dev/null");
    id = id.substr(0, id.find('\n'));
    ASSERT_FALSE(id.empty()) << readFile(log);
    auto greenPixels = [&](const std::string& name) {
        const std::string file = (dir.path() / (name + ".png")).string();
        shell(x.env() + "timeout 30 import -window " + id + " " + shellQuote(file));
        engine::Frame f;
        EXPECT_TRUE(golden::loadPNG(file, f)) << file;
        long n = 0;
        for (size_t i = 0; i + 3 < f.rgba.size(); i += 4)
            n += std::abs(f.rgba[i] - 80) < 20 && f.rgba[i + 1] > 235 && std::abs(f.rgba[i + 2] - 80) < 20;
        return n;
    };
    auto xdo = [&](const std::string& args) { shell(x.env() + "xdotool " + args + " 2>&1"); };
    ASSERT_TRUE(waitForLog(log, "watching the", 30 * kSlow)) << readFile(log);
    xdo("windowfocus --sync " + id);
    xdo("keydown Right sleep 1 keyup Right sleep 0.3");
    xdo("key F6");
    ASSERT_TRUE(waitForLog(log, "solution candidate saved", 5 * kSlow)) << readFile(log);
    const long plain = greenPixels("plain");
    xdo("key F1");
    shell("sleep " + std::to_string(0.3 * kSlow));
    const long shapes = greenPixels("shapes");
    EXPECT_GT(shapes, plain + 500) << "plain " << plain << ", shapes " << shapes;
    xdo("key F5");
    ASSERT_EQ(waitExit(pid, 60 * kSlow), 0) << readFile(log);

    // Back at the start, at rest.
    const std::string end = readFile(state);
    const size_t at = end.find("\"x\":", end.find("\"player\":{"));
    ASSERT_NE(at, std::string::npos) << end;
    EXPECT_NEAR(std::strtod(end.c_str() + at + 4, nullptr), 200.0, 40.0) << end;

    // The candidate replays: the egg rolls right as it did in the window.
    const fs::path candidate = dir.path() / "w1_l01.candidate.input";
    ASSERT_TRUE(fs::exists(candidate)) << readFile(log);
    EXPECT_NE(readFile(candidate.string()).find("key right down"), std::string::npos) << readFile(candidate.string());
    const std::string replayed = (dir.path() / "replay.json").string();
    EggResult r = runEgg("run --content " + shellQuote(content) + " --save " + shellQuote((dir.path() / "s2").string()) +
                         " --seed 1 --now 1700000000 --level 1:1 --frames 2000 --input " +
                         shellQuote(candidate.string()) + " --state " + shellQuote(replayed));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string rs = readFile(replayed);
    const size_t rx = rs.find("\"x\":", rs.find("\"player\":{"));
    ASSERT_NE(rx, std::string::npos) << rs;
    EXPECT_GT(std::strtod(rs.c_str() + rx + 4, nullptr), 215.0) << rs;
}
