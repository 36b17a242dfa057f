// Files, clock, random numbers and WAV headers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/ImageIO.h"
#include "engine/Random.h"
#include "engine/WavInfo.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// dataBytes is the length the header claims and actual the number of zero bytes that follow, so a
// test can build a file whose header promises more than it holds.
std::vector<uint8_t> wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes, size_t actual) {
    std::vector<uint8_t> b;
    // WAVE numbers are little-endian; shifting the bytes out lowest first gives that order on any
    // machine.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF length leaves out its own 8 bytes of tag and length: 4 for "WAVE", 24 for the fmt
    // chunk and 8 for the data chunk's head make 36, plus the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    // Multiplied in 64 bits because the most extreme case, 4294967295 Hz with 65535 channels of
    // 65535 bits, does not fit in 32; the cast then cuts the result to the field.
    put32(uint32_t(uint64_t(rate) * channels * bits / 8));
    // 65535 * 65535 would overflow a signed int, which is what two uint16_t values are promoted
    // to; as uint32_t it fits.
    put16(uint16_t(uint32_t(channels) * bits / 8));
    put16(bits);
    tag("data");
    put32(dataBytes);
    b.resize(b.size() + actual, 0);
    return b;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("egg_files_" + std::to_string(::getpid()));
        fs::create_directories(dir / "hd" / "xml");
        std::ofstream(dir / "hd" / "xml" / "a.xml") << "<main/>";
        // The singleton keeps its settings between tests, so the root is set again here even after
        // a test has replaced it.
        FileUtils::getInstance().setContentRoot(dir.string());
        FileUtils::getInstance().setSearchPaths({"hd"});
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(FilesTest, SearchPathLookup) {
    FileUtils& f = FileUtils::getInstance();
    EXPECT_EQ(f.fullPathForFilename("xml/a.xml"), (dir / "hd" / "xml" / "a.xml").string());
    EXPECT_EQ(f.fullPathForFilename("xml/missing.xml"), "");
    EXPECT_EQ(f.fullPathForFilename(""), "");
    EXPECT_EQ(f.fullPathForFilename("xml"), "");  // a folder is not a file
    EXPECT_TRUE(f.isFileExist("xml/a.xml"));
    EXPECT_EQ(f.getStringFromFile("xml/a.xml"), "<main/>");
    std::vector<uint8_t> data;
    EXPECT_FALSE(f.getDataFromFile("xml/missing.xml", data));
}

TEST_F(FilesTest, RelativeRootGivesFullPathsThatCanBeReadBack) {
    FileUtils& f = FileUtils::getInstance();
    const fs::path cwd = fs::current_path();
    // Moving to the folder above dir makes its bare name a valid relative root.
    fs::current_path(dir.parent_path());
    f.setContentRoot(dir.filename().string());
    const std::string full = f.fullPathForFilename("xml/a.xml");
    // Restored before the checks, so the lookups below run from another folder than the one the
    // root was relative to.
    fs::current_path(cwd);
    EXPECT_EQ(full, (dir / "hd" / "xml" / "a.xml").string());
    // The full path is still good after the current folder changed, and reads as a name.
    EXPECT_TRUE(f.isFileExist(full));
    EXPECT_EQ(f.getStringFromFile(full), "<main/>");
    EXPECT_EQ(f.getStringFromFile("xml/a.xml"), "<main/>");
}

TEST_F(FilesTest, WritablePathIsCreatedAndEndsWithSlash) {
    FileUtils& f = FileUtils::getInstance();
    // Neither "save" nor "deep" exists yet, so both levels have to be created.
    f.setWritablePath((dir / "save" / "deep").string());
    EXPECT_TRUE(fs::is_directory(dir / "save" / "deep"));
    // The closing slash lets callers append a file name directly.
    EXPECT_EQ(f.getWritablePath().back(), '/');
}

TEST(Clock, SimulatedClockAdvancesWithFrames) {
    Clock::useSimulated(1000);
    EXPECT_EQ(Clock::now(), 1000);
    // Whole seconds are reported but the fraction is kept: 1000.6 reads as 1000, and the next 0.6
    // makes 1001.2, read as 1001. Rounding down at every step would stay at 1000.
    Clock::advance(0.6);
    EXPECT_EQ(Clock::now(), 1000);
    Clock::advance(0.6);
    EXPECT_EQ(Clock::now(), 1001);
    // The clock is shared state, so the real one is put back for later tests; the bound below fits
    // Unix time in seconds and is far above the simulated values.
    Clock::useRealClock();
    EXPECT_GT(Clock::now(), 1700000000);
}

TEST(Random, SameSeedSameSequence) {
    Random::seed(42);
    int a[5];
    for (int& v : a) v = Random::randInt();
    // Seeding again must restart the sequence from its first number, whatever was drawn in
    // between.
    Random::seed(42);
    for (int v : a) EXPECT_EQ(Random::randInt(), v);
    // rand01 covers a half-open range: 0 may come up, 1 may not, so scaling it by a count and
    // cutting off the fraction stays below that count.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_GE(Random::randInt(), 0);
        float f = Random::rand01();
        EXPECT_GE(f, 0.f);
        EXPECT_LT(f, 1.f);
    }
}

// The expected seconds are the smaller of claimed and actual, divided by rate * channels * bits /
// 8. The truncated case holds 22050 bytes at 44100 a second, giving 0.5.
struct WavCase {
    const char* name;
    uint32_t rate;
    uint16_t channels, bits;
    uint32_t claimed;
    size_t actual;
    bool ok;
    double seconds;
};

class WavHeader : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavHeader, Duration) {
    const WavCase& c = GetParam();
    WavInfo info;
    // ASSERT ends the test on a wrong verdict, so the duration is read only from a header that was
    // parsed.
    ASSERT_EQ(WavInfo::parse(wav(c.rate, c.channels, c.bits, c.claimed, c.actual), info), c.ok) << c.name;
    if (c.ok) {
        EXPECT_NEAR(info.durationSeconds(), c.seconds, 1e-6) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WavHeader,
                         ::testing::Values(WavCase{"mono 16-bit 1 s", 22050, 1, 16, 44100, 44100, true, 1.0},
                                           WavCase{"stereo 16-bit 0.5 s", 44100, 2, 16, 88200, 88200, true, 0.5},
                                           // A truncated file plays only what it holds.
                                           WavCase{"truncated", 22050, 1, 16, 44100, 22050, true, 0.5},
                                           WavCase{"zero rate", 0, 1, 16, 100, 100, false, 0},
                                           // Headers no sound has: they would last next to nothing.
                                           WavCase{"65535 channels, 4294967295 Hz, 65535 bits", 4294967295u, 65535,
                                                   65535, 100, 100, false, 0},
                                           WavCase{"9 channels", 22050, 9, 16, 100, 100, false, 0},
                                           WavCase{"rate above the limit", 384001, 1, 16, 100, 100, false, 0},
                                           WavCase{"12-bit samples", 22050, 1, 12, 100, 100, false, 0},
                                           WavCase{"8 channels 32-bit at the rate limit", 384000, 8, 32,
                                                   384000 * 32, 384000 * 32, true, 1.0}));

// The first two files stand on either side of the width limit: 8192 is still decoded, 8193 is not.
TEST(ImageLimits, ImagesBeyondTheSizeLimitsAreNotDecoded) {
    const struct {
        const char* file;
        bool decodes;
    } cases[] = {
        {"edge_8192x2.png", true},
        {"wide_8193x1.png", false},
        // 33 KB on disk, 1 GB decoded.
        {"huge_16384x16384.png", false},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(EGG_SOURCE_DIR "/tests/engine/data/") + c.file;
        int w = 0, h = 0;
        // The size can be read even from the images that are refused, so a false from load() is
        // not down to an unreadable header.
        EXPECT_TRUE(engine::ImageIO::readSize(path, w, h)) << c.file;
        engine::Image img;
        EXPECT_EQ(engine::ImageIO::load(path, img), c.decodes) << c.file;
        // A decoded image has 4 bytes per pixel, so 8192x2 gives 65536; a refused one must leave
        // the buffer empty. The cast comes first so that the whole product is worked out in
        // size_t.
        EXPECT_EQ(img.rgba.size(), c.decodes ? size_t(w) * h * 4 : 0u) << c.file;
    }
}

// Files the image fuzz target once failed on: each is refused before the decoder sees it.
TEST(ImageLimits, BrokenChunksAreRefusedBeforeDecoding) {
    for (const char* file : {"regression_chunk_length_beyond_file", "regression_empty_first_idat",
                             "regression_empty_idat_at_the_end"}) {
        engine::Image img;
        EXPECT_FALSE(engine::ImageIO::load(std::string(EGG_SOURCE_DIR "/fuzz/corpus/fuzz_png/") + file, img)) << file;
    }
}

TEST(WavHeaderJunk, NotAWave) {
    WavInfo info;
    EXPECT_FALSE(WavInfo::parse({}, info));
    // 64 bytes are more than the 44 of a plain header, so the missing tags and not the length must
    // cause the refusal.
    EXPECT_FALSE(WavInfo::parse(std::vector<uint8_t>(64, 'x'), info));
    std::vector<uint8_t> b = wav(22050, 1, 16, 10, 10);
    // Leaves the 12 bytes of RIFF head and the 8 of the fmt chunk's tag and length, which still
    // announces 16 bytes that are no longer there.
    b.resize(20);  // cut inside the fmt chunk
    EXPECT_FALSE(WavInfo::parse(b, info));
}
