// Reading a level's files again while it is played (egg play's F5 and --watch): the level
// comes back as the files now say, at the pit stop reached when asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/PlayedGame.h"

namespace fs = std::filesystem;

namespace {

// A content root whose levels can be edited; the rest links to the shipped content.
struct EditableContent {
    TempDir dir{"egg_reload"};
    fs::path line;
    EditableContent() {
        const fs::path hd = dir.path() / "hd";
        fs::create_directories(hd);
        for (const char* sub : {"fonts", "particles", "sounds", "textures", "xml"})
            fs::create_directory_symlink(fs::path(EGG_SOURCE_DIR) / "content" / "hd" / sub, hd / sub);
        fs::copy(fs::path(EGG_SOURCE_DIR) / "content" / "hd" / "levels", hd / "levels");
        line = hd / "levels" / "w1_l01_line.xml";
    }
    void replace(const std::string& from, const std::string& to) {
        std::string text = readFile(line.string());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(line, std::ios::binary) << text;
    }
};

size_t coins(cBoard* b) {
    size_t n = 0;
    for (const sObjectInLine& o : b->levelLine.objects) n += o.type == LineLut;
    return n;
}

}  // namespace

TEST(ReloadLevel, TheEditedFileIsReadAndTheEggStartsAnew) {
    EditableContent content;
    PlayedGame game({"--content", content.dir.str(), "--level", "1:1"});
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::hasEgg(); }, 400));
    // Coins the egg collects leave the level: count at the start.
    const size_t entitiesBefore = PlayedGame::board()->levelEntities.size();
    game.key("right", true);
    game.run(90);
    game.key("right", false);
    game.run(1);
    const size_t coinsBefore = coins(PlayedGame::board());
    ASSERT_GT(PlayedGame::eggPos().x, 300.f);  // rolled away from the start
    // The egg starts further right and one coin is gone.
    content.replace("EggPos=\"200 110\"", "EggPos=\"260 110\"");
    content.replace("<O><setting TypeObj=\"13\" Name=\"coint\" StartPos=\"10 76\"/></O>", "");
    PlayedGame::board()->reloadLevel(false);
    EXPECT_EQ(PlayedGame::boardStatus(), int(BoardStatusPlay));
    EXPECT_EQ(coins(PlayedGame::board()), coinsBefore - 1);
    EXPECT_EQ(PlayedGame::board()->levelEntities.size(), entitiesBefore - 1);
    EXPECT_NEAR(PlayedGame::eggPos().x, 260.f, 8.f);
    // The level goes on being played.
    EXPECT_TRUE(game.run(60));
    EXPECT_TRUE(PlayedGame::hasEgg());
}

// Past the pit stop a reload brings the egg back there, where the new file puts the pit stop's
// respawn point; without asking for it, back at the start.
TEST(ReloadLevel, AtThePitStopReachedOrAtTheStart) {
    struct Case {
        bool atPitStop;
        float x, y;
    };
    for (const Case c : {Case{true, 2100.f, 260.f}, Case{false, 200.f, 110.f}}) {
        EditableContent content;
        PlayedGame game({"--content", content.dir.str(), "--level", "1:1"});
        const SolutionScript s = SolutionScript::load(EGG_SOURCE_DIR "/tests/solutions/w1_l01.input");
        game.playSolution(s, SolutionScript::kDefaultLevelStart);
        ASSERT_TRUE(game.runUntil([] { return PlayedGame::board() && PlayedGame::board()->pitStopReached; }, 3000));
        game.run(5);
        content.replace("ReservePos=\"2032 250\"", "ReservePos=\"2100 260\"");
        PlayedGame::board()->reloadLevel(c.atPitStop);
        EXPECT_EQ(PlayedGame::board()->pitStopReached, c.atPitStop);
        EXPECT_NEAR(PlayedGame::eggPos().x, c.x, 8.f) << c.atPitStop;
        EXPECT_NEAR(PlayedGame::eggPos().y, c.y, 40.f) << c.atPitStop;
        EXPECT_TRUE(game.run(30));
    }
}
