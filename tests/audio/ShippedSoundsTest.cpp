// The shipped sounds: every WAV is 16-bit PCM at 44.1 kHz, every piece the content plays as
// music is stereo and lasts at least a minute before it loops, and the effects that stand
// for different things are different sounds.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/WavInfo.h"

namespace fs = std::filesystem;

namespace {

const fs::path kHd = fs::path(EGG_SOURCE_DIR) / "content/hd";

// A file that cannot be opened gives an empty vector, not an error, so callers have to check what
// they get.
std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ShippedSounds, EveryWavIsSixteenBitPcmAt44100) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(kHd / "sounds")) {
        // Other files in the folder are passed over and not counted.
        if (e.path().extension() != ".wav") continue;
        ++count;
        engine::WavInfo info;
        ASSERT_TRUE(engine::WavInfo::parse(bytesOf(e.path()), info)) << e.path();
        EXPECT_EQ(info.format, 1) << e.path();
        EXPECT_EQ(info.bitsPerSample, 16) << e.path();
        EXPECT_EQ(info.sampleRate, 44100u) << e.path();
    }
    // Without this, a folder with no WAV files would pass, since the loop would have nothing to
    // check.
    EXPECT_GT(count, 30);
}

TEST(ShippedSounds, MusicIsStereoAndAtLeastAMinuteLong) {
    // A set, because one piece may be named by several files and needs to be checked once.
    std::set<std::string> music;
    for (const char* folder : {"xml", "levels"})
        for (const auto& e : fs::directory_iterator(kHd / folder)) {
            pugi::xml_document doc;
            // The extension is tested first, so other files are not parsed; a file that does not
            // load as XML is skipped.
            if (e.path().extension() != ".xml" || !doc.load_file(e.path().c_str())) continue;
            for (const pugi::xpath_node& n : doc.select_nodes("//Sound[@music='true']")) music.insert(n.node().attribute("file").value());
        }
    // The menus, each world and the boss fights.
    for (const char* piece : {"sounds/menu.wav", "sounds/world1.wav", "sounds/world2.wav", "sounds/boss.wav"})
        EXPECT_TRUE(music.count(piece)) << piece << " is not played as music";
    for (const std::string& file : music) {
        engine::WavInfo info;
        // The names in the content are relative to the content folder, hence the join with kHd.
        ASSERT_TRUE(engine::WavInfo::parse(bytesOf(kHd / file), info)) << file;
        EXPECT_EQ(info.channels, 2) << file;
        EXPECT_GE(info.durationSeconds(), 60.0) << file;
    }
}

TEST(ShippedSounds, EffectsOfDifferentMeaningsAreDifferentSounds) {
    const char* effects[] = {"egg_jump", "egg_fall", "loot_money", "egg_fire", "egg_crash", "loot_break",
                             "trap_lever", "trap_op", "trap_cl", "loot_jump", "enemy_hit", "click"};
    std::set<std::vector<uint8_t>> seen;
    for (const char* name : effects) {
        const auto bytes = bytesOf(kHd / "sounds" / (std::string(name) + ".wav"));
        // A plain PCM WAV header takes 44 bytes, so a file must hold more than that to contain
        // sound. This also catches a missing file, which reads as empty.
        ASSERT_GT(bytes.size(), 44u) << name;
        // Whole files are compared byte by byte; insert reports false when an equal one is already
        // in the set.
        EXPECT_TRUE(seen.insert(bytes).second) << name << " is the same sound as another meaning";
    }
}
