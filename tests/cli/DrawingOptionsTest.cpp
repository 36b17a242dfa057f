// egg run's drawing options: --threads, --draw-every-frame, --frame-times, and the frames
// they draw.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ImageIO.h"
#include "support/EggRun.h"
#include "support/TempDir.h"

namespace {

// The recorded input that plays a level, already quoted for the command line; level is the file's
// name without its ending, such as w2_l01.
std::string solution(const std::string& level) {
    return shellQuote(EGG_SOURCE_DIR "/tests/solutions/" + level + ".input");
}

// The clock and the seed are fixed so that two runs with the same options can be compared exactly.
// Options in extra come last.
std::string run(const TempDir& save, const std::string& extra) {
    return "run --content " + shellQuote(EGG_SOURCE_DIR "/content") + " --save " + shellQuote(save.str()) +
           " --now 1700000000 --seed 1 " + extra;
}

// One line of the frame times file: the frame's number, then the time spent updating and the time
// spent drawing.
struct Line {
    long frame;
    double update, draw;
};

// Reads every line, including malformed ones, so the size of the result is the number of lines in
// the file. bad receives the last line that lacks a number or has text after the third, as in "3
// 0.1 0.2 x", and is left alone otherwise. A file that cannot be opened gives an empty list and no
// bad line, so callers must check the size too.
std::vector<Line> readTimes(const std::string& path, std::string& bad) {
    std::vector<Line> out;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream s(text);
        Line l{};
        std::string rest;
        if (!(s >> l.frame >> l.update >> l.draw) || (s >> rest)) bad = text;
        out.push_back(l);
    }
    return out;
}

}  // namespace

TEST(EggRunDrawing, ShippedLevelFrameIsTheGoldenForAnyThreadCount) {
    // A frame of a shipped level (sky of one-colour rows, hills with transparent rows, tiles,
    // sprites, the head-up pictures), drawn exactly as the golden, which the single-threaded
    // renderer without row and column fast paths drew.
    engine::Image golden;
    ASSERT_TRUE(engine::ImageIO::load(EGG_SOURCE_DIR "/tests/golden/shipped_w2_l01_445x250.png", golden));
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        // A new save folder for each thread count, so both runs start from the same state.
        TempDir save("egg_draw");
        const std::string shot = (save.path() / "shot.png").string();
        // Frames count from 0, so 401 frames are needed for frame 400 to exist.
        EggResult r = runEgg(run(save, "--level 2:1 --size 445x250 --frames 401 --input " + solution("w2_l01") +
                                           " --threads " + threads + " --shot 400:" + shellQuote(shot)));
        ASSERT_EQ(r.status, 0) << r.output;
        engine::Image got;
        ASSERT_TRUE(engine::ImageIO::load(shot, got));
        ASSERT_EQ(got.width, golden.width);
        ASSERT_EQ(got.height, golden.height);
        // Every byte must match; there is no tolerance for rounding.
        EXPECT_TRUE(got.rgba == golden.rgba);
    }
}

TEST(EggRunDrawing, FrameTimesHaveOneLineAFrame) {
    for (bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "every frame drawn" : "shot frames drawn");
        TempDir save("egg_draw");
        const std::string times = (save.path() / "times.txt").string();
        const std::string shot = (save.path() / "s.png").string();
        // Frame 7 is drawn in both passes because of its picture. In the first pass it is the only
        // one.
        EggResult r = runEgg(run(save, "--frames 30 --size 200x120 --shot 7:" + shellQuote(shot) + " --frame-times " +
                                           shellQuote(times) + (everyFrame ? " --draw-every-frame" : "")));
        ASSERT_EQ(r.status, 0) << r.output;
        std::string bad;
        const std::vector<Line> lines = readTimes(times, bad);
        EXPECT_EQ(bad, "");
        ASSERT_EQ(lines.size(), 30u);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].frame, long(i));
            EXPECT_GE(lines[i].update, 0.0);
            EXPECT_GE(lines[i].draw, 0.0);
            // Frames that are not drawn spend nothing drawing.
            if (!everyFrame && i != 7) {
                // Exactly zero: a skipped frame must not be timed at all, not merely be quick.
                EXPECT_EQ(lines[i].draw, 0.0) << i;
            }
        }
    }
}

// The first run draws nothing, the second draws every frame on two threads. Their final states
// must be the same text, so drawing may not touch the game or its random numbers.
TEST(EggRunDrawing, DrawingEveryFrameChangesNoOutcome) {
    std::string state[2];
    for (int i = 0; i < 2; ++i) {
        TempDir save("egg_draw");
        const std::string s = (save.path() / "s.json").string();
        EggResult r = runEgg(run(save, "--level 1:1 --frames 200 --size 300x170 --input " + solution("w1_l01") +
                                           " --state " + shellQuote(s) + (i ? " --draw-every-frame --threads 2" : "")));
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(s);
        state[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Two files that could not be read would also compare equal.
    EXPECT_FALSE(state[0].empty());
    EXPECT_EQ(state[0], state[1]);
}

// A full set of arguments for egg, the exit status it must give, and a text that must appear
// somewhere in its output.
struct DrawingUsage {
    const char* args;
    int status;
    const char* says;
};

class EggDrawingUsage : public ::testing::TestWithParam<DrawingUsage> {};

TEST_P(EggDrawingUsage, ExitStatusAndMessage) {
    EggResult r = runEgg(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

// Status 2 is for arguments that are wrong in themselves, 1 for a valid request that fails when it
// is carried out, such as a file in a missing folder. 0 and 65 lie just outside the accepted
// thread counts. The play command takes --threads but refuses --draw-every-frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, EggDrawingUsage,
    ::testing::Values(DrawingUsage{"run --threads 0", 2, "bad thread count '0'"},
                      DrawingUsage{"run --threads 65", 2, "bad thread count"},
                      DrawingUsage{"run --threads two", 2, "bad thread count 'two'"},
                      DrawingUsage{"run --threads", 2, "--threads needs a value"},
                      DrawingUsage{"run --frame-times", 2, "--frame-times needs a value"},
                      DrawingUsage{"run --frames 1 --frame-times /no/such/dir/t.txt", 1, "cannot write frame times"},
                      DrawingUsage{"play --draw-every-frame", 2, "unknown option '--draw-every-frame'"},
                      DrawingUsage{"run --help", 0, "--draw-every-frame"},
                      DrawingUsage{"play --help", 0, "--threads N"}));
