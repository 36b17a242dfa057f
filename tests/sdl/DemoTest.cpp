/*
 * Runs the egg play command as a separate process without a display and judges it by its exit
 * status, its printed text and the files it leaves. Each test works in a temporary folder of its
 * own, which is also the working folder of the process, so relative output such as out/demo lands
 * there. Most tests go through runDemo, which sends the output to a log file; the progress line
 * needs a terminal, so its test starts the command through script instead. Expected statuses are 0
 * for a finished demo, 1 for missing content and 2 for a broken solution file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Processes.h"
#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Names the display variables of both X11 and Wayland, as either one could lead the program to a
// desktop.
const EnvChanges kNoDisplay = {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}};

struct Demo {
    // Starts at -1, which is none of the statuses the tests expect.
    int status = -1;
    std::string output;
};

// `egg play` without a display, in `dir` as working folder, with XDG_DATA_HOME inside it.
Demo runDemo(const TempDir& dir, std::vector<std::string> args) {
    // args is a copy, so the program and its subcommand can be put in front without touching the
    // caller's list.
    args.insert(args.begin(), {EGG_COMMAND, "play"});
    EnvChanges env = kNoDisplay;
    const std::string xdg = (dir.path() / "xdg").string();
    // c_str() points into xdg, so that string has to stay alive until the process is started.
    env["XDG_DATA_HOME"] = xdg.c_str();
    const std::string log = (dir.path() / "demo.log").string();
    Demo d;
    // The log is read only after the wait, when the process has written all of it.
    d.status = waitExit(spawn(args, env, dir.str(), log), 120);
    d.output = readFile(log);
    return d;
}

// Looks at the signature only: bytes 1 to 3 must spell PNG, after a first byte that is no letter.
// A missing file or one under 8 bytes fails the read and gives false.
bool isPng(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    return f && std::string(sig + 1, 3) == "PNG";
}

}  // namespace

TEST(HeadlessDemo, WritesAShotEverySecondAndASummary) {
    TempDir dir("egg_demo");
    fs::create_directories(dir.path() / "out" / "demo");
    // Both files are planted before the run: one is named like a screenshot and must go, the other
    // is not and must stay.
    std::ofstream(dir.path() / "out" / "demo" / "frame_9999.png") << "old";
    std::ofstream(dir.path() / "out" / "demo" / "notes.txt") << "mine";
    const std::string state = (dir.path() / "state.json").string();
    // At 60 frames a second, 150 frames last 2.5 s and reach the shots at 60 and 120 but not the
    // one at 180.
    Demo d = runDemo(dir, {"--content", EGG_SOURCE_DIR "/content", "--frames", "150", "--state", state});
    ASSERT_EQ(d.status, 0) << d.output;
    const fs::path out = dir.path() / "out" / "demo";
    EXPECT_TRUE(isPng(out / "frame_0060.png"));
    EXPECT_TRUE(isPng(out / "frame_0120.png"));
    EXPECT_FALSE(fs::exists(out / "frame_0180.png"));
    EXPECT_FALSE(fs::exists(out / "frame_9999.png"));  // shots of an earlier demo are gone
    EXPECT_TRUE(fs::exists(out / "notes.txt"));        // other files stay
    EXPECT_NE(d.output.find("running the headless demo (world 1 level 1"), std::string::npos) << d.output;
    EXPECT_NE(d.output.find("demo: world 1 level 1: "), std::string::npos) << d.output;
    EXPECT_NE(d.output.find("time 2.5 s (150 frames)"), std::string::npos) << d.output;
    EXPECT_NE(d.output.find("2 screenshots in out/demo/"), std::string::npos) << d.output;
    EXPECT_EQ(d.output.find('\r'), std::string::npos) << "no progress line when the output is no terminal";
    EXPECT_NE(readFile(state).find("{\"frame\":150,"), std::string::npos);
    // The player's own save folder is neither read nor written.
    EXPECT_FALSE(fs::exists(dir.path() / "xdg" / "eggcore" / "datag.xml"));
}

TEST(HeadlessDemo, PlaysTheLevelFromTheRepositorysSolution) {
    TempDir dir("egg_demo");
    const fs::path repo = dir.path() / "repo";
    fs::create_directories(repo);
    // The content is copied so that a tests/solutions folder can be set up beside it, which is
    // where the demo finds the solution.
    fs::copy(EGG_SOURCE_DIR "/content", repo / "content", fs::copy_options::recursive);
    fs::create_directories(repo / "tests" / "solutions");
    std::ofstream(repo / "tests" / "solutions" / "w1_l01.input") << "# the way through\n10 key right down\n70 key right up\n";
    Demo d = runDemo(dir, {"--content", (repo / "content").string(), "--frames", "61"});
    ASSERT_EQ(d.status, 0) << d.output;
    EXPECT_NE(d.output.find("playing from " + (repo / "tests" / "solutions" / "w1_l01.input").string()),
              std::string::npos)
        << d.output;

    // A broken solution is named with its line, as egg run does.
    std::ofstream(repo / "tests" / "solutions" / "w1_l01.input") << "10 key right down\n11 jump\n";
    d = runDemo(dir, {"--content", (repo / "content").string(), "--frames", "61"});
    EXPECT_EQ(d.status, 2) << d.output;
    EXPECT_NE(d.output.find("w1_l01.input:2:"), std::string::npos) << d.output;

    // Without one the level is played without input.
    fs::remove(repo / "tests" / "solutions" / "w1_l01.input");
    d = runDemo(dir, {"--content", (repo / "content").string(), "--frames", "61", "--level", "1:2"});
    ASSERT_EQ(d.status, 0) << d.output;
    EXPECT_NE(d.output.find("world 1 level 2, no solution"), std::string::npos) << d.output;
}

// script hands its command string to a second shell, so the program and content paths are quoted
// once for that shell and the whole string again for the outer one.
TEST(HeadlessDemo, ShowsAProgressLineOnATerminal) {
    if (!onPath("script")) GTEST_SKIP() << "script (util-linux) is not installed";
    TempDir dir("egg_demo");
    // script gives the demo a terminal as its output.
    const std::string out = shell("cd " + shellQuote(dir.str()) + " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" +
                                  shellQuote(dir.str()) + " script -qec " +
                                  shellQuote(shellQuote(EGG_COMMAND) + " play --content " +
                                             shellQuote(EGG_SOURCE_DIR "/content") + " --frames 45") +
                                  " /dev/null");
    // Redrawn in place, one line, ending at the last frame; the summary on a line of its own.
    const size_t last = out.rfind('\r', out.find("demo: world"));
    ASSERT_NE(out.find("\r  "), std::string::npos) << out;
    EXPECT_NE(out.find("frame 1/45"), std::string::npos) << out;
    EXPECT_NE(out.find("frame 45/45"), std::string::npos) << out;
    // 45 frames are 45/60 = 0.75 s, shown with one decimal as 0.8.
    EXPECT_NE(out.find("0.8 s  frame 45/45"), std::string::npos) << out;
    EXPECT_NE(last, std::string::npos);
    EXPECT_NE(out.find("demo: world 1 level 1: "), std::string::npos) << out;
}

TEST(HeadlessDemo, MissingContentIsAnError) {
    TempDir dir("egg_demo");
    // The folder is never created, so the path is sure to be missing.
    Demo d = runDemo(dir, {"--content", (dir.path() / "nothing").string()});
    EXPECT_EQ(d.status, 1) << d.output;
    EXPECT_NE(d.output.find("does not exist"), std::string::npos) << d.output;
}
