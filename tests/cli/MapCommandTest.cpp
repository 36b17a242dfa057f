// egg map: the whole level in one picture, its overlays and its errors.
#include <gtest/gtest.h>

#include <string>

#include "support/EggRun.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

namespace {

const std::string kContent = EGG_SOURCE_DIR "/content";

std::string mapArgs(const std::string& rest) { return "map --content " + shellQuote(kContent) + " " + rest; }

engine::Color4B at(const engine::Frame& f, int x, int y) { return f.pixel(x, y); }

}  // namespace

// The acceptance picture: level 1:12 at a small scale with the path of its solution.
TEST(EggMap, WholeLevelWithTheSolutionsPathMatchesTheGolden) {
    TempDir dir("egg_map");
    const std::string out = (dir.path() / "m.png").string();
    EggResult r = runEgg(mapArgs("1:12 " + shellQuote(out) + " --scale 0.125 --input " +
                                 shellQuote(EGG_SOURCE_DIR "/tests/solutions/w1_l12.input")));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("won"), std::string::npos) << r.output;
    engine::Frame picture;
    ASSERT_TRUE(golden::loadPNG(out, picture));
    // 4096 x 1536 level pixels at 1/8.
    EXPECT_EQ(picture.width, 512);
    EXPECT_EQ(picture.height, 192);
    EXPECT_TRUE(golden::matches(picture, "map_w1_l12", golden::Tolerance{8, 0.004}));
}

TEST(EggMap, DefaultScaleKeepsTheLongerSideWithin4096) {
    TempDir dir("egg_map");
    const std::string out = (dir.path() / "m.png").string();
    EggResult r = runEgg(mapArgs("1:1 " + shellQuote(out)));
    ASSERT_EQ(r.status, 0) << r.output;
    engine::Frame picture;
    ASSERT_TRUE(golden::loadPNG(out, picture));
    // Level 1:1 is 4096 x 1024: at most 4096 a side, and not scaled down below it.
    EXPECT_EQ(picture.width, 4096);
    EXPECT_EQ(picture.height, 1024);
}

// Each overlay can be left out: with all of them off no overlay colour appears where the start
// mark is drawn with them on.
TEST(EggMap, OverlaysCanBeSwitchedOff) {
    TempDir dir("egg_map");
    const std::string on = (dir.path() / "on.png").string(), off = (dir.path() / "off.png").string();
    ASSERT_EQ(runEgg(mapArgs("1:1 " + shellQuote(on) + " --scale 0.25")).status, 0);
    ASSERT_EQ(runEgg(mapArgs("1:1 " + shellQuote(off) + " --scale 0.25 --no-kinds --no-links --no-start")).status, 0);
    engine::Frame a, b;
    ASSERT_TRUE(golden::loadPNG(on, a));
    ASSERT_TRUE(golden::loadPNG(off, b));
    // The egg starts at (200, 110) of the 1024-px-high level: (50, 256 - 27.5) at 1/4.
    const engine::Color4B mark = at(a, 50, 228), plain = at(b, 50, 228);
    EXPECT_TRUE(mark.g > 200 && mark.r < 120) << int(mark.r) << "," << int(mark.g) << "," << int(mark.b);
    EXPECT_FALSE(plain.g > 200 && plain.r < 120) << int(plain.r) << "," << int(plain.g) << "," << int(plain.b);
}

struct BadMap {
    const char* args;
    int status;
    const char* message;
};

class EggMapErrors : public ::testing::TestWithParam<BadMap> {};

TEST_P(EggMapErrors, ExitStatusAndMessage) {
    TempDir dir("egg_map");
    const BadMap& c = GetParam();
    std::string args = c.args;
    const size_t slot = args.find("OUT");
    if (slot != std::string::npos) args.replace(slot, 3, shellQuote((dir.path() / "m.png").string()));
    EggResult r = runEgg(mapArgs(args));
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, EggMapErrors,
                         ::testing::Values(BadMap{"", 2, "wants a level W:L and a picture file"},
                                           BadMap{"1-1 OUT", 2, "the level is W:L"},
                                           BadMap{"0:1 OUT", 2, "the level is W:L"},
                                           BadMap{"1:1 OUT --scale 0", 2, "--scale wants a number"},
                                           BadMap{"1:1 OUT --scale abc", 2, "--scale wants a number"},
                                           BadMap{"1:1 OUT --bogus", 2, "unknown option --bogus"},
                                           BadMap{"1:1 OUT --input", 2, "--input needs a value"},
                                           // 4096 px at 8 is 32768: refused, not allocated.
                                           BadMap{"1:1 OUT --scale 8", 1, "makes no picture of at most 16384"},
                                           BadMap{"9:9 OUT", 1, "no level 9:9"},
                                           BadMap{"1:1 /nonexistent/dir/m.png --scale 0.1", 1, "cannot write"}));
