// Each world played as a player plays it, in one run from a fresh save folder: the title screen,
// the course button, level 1 from the level menu, then the following levels in turn through the
// "next" button of the level-complete screen, and home to the menus at the end.
// The solutions are made in solo runs (each level from a fresh start); a level has to play the
// same when it is reached through "next" after the others.
#include <gtest/gtest.h>

#include <regex>

#include "support/PlayedGame.h"

namespace {

constexpr float kW = 1334.f;

std::string levelKey(int world, int level) {
    return world == 1 ? std::to_string(level) : std::to_string(world) + "_" + std::to_string(level);
}

std::string solutionPath(int world, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "w%d_l%02d.input", world, level);
    return std::string(EGG_SOURCE_DIR) + "/tests/solutions/" + name;
}

// The levels of a world as the profile template lists them.
int levelsOf(int world) {
    const std::string text = readFile(EGG_SOURCE_DIR "/content/hd/xml/datag.xml");
    const std::string open = "<world_" + std::to_string(world);
    const size_t from = text.find(open), to = text.find("</world_" + std::to_string(world) + ">");
    if (from == std::string::npos || to == std::string::npos) return 0;
    const std::string body = text.substr(from, to - from);
    const std::regex level("<level_\\d+");
    return int(std::distance(std::sregex_iterator(body.begin(), body.end(), level), std::sregex_iterator()));
}

// The saved statuses of a world's levels, in order.
std::vector<int> savedStatuses(const PlayedGame& game, int world) {
    const std::string text = readFile((game.save.path() / "datag.xml").string());
    std::vector<int> out;
    const size_t from = text.find("<world_" + std::to_string(world));
    const size_t to = text.find("</world_" + std::to_string(world) + ">");
    if (from == std::string::npos || to == std::string::npos) return out;
    const std::string body = text.substr(from, to - from);
    const std::regex level("<level_\\d+ status=\"(\\d+)\"");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), level); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

// The head-up display is drawn: the jump button's blue ring and white arrow, the pause
// button's two white bars.
void expectHeadUpDisplay(PlayedGame& game) {
    game.render();
    EXPECT_TRUE(PlayedGame::near(game.at(kW - 214.f, 150.f), 64, 111, 180, 40)) << "jump button not drawn";
    EXPECT_TRUE(PlayedGame::near(game.at(kW - 200.f, 150.f), 255, 255, 255, 20)) << "jump button not drawn";
    EXPECT_TRUE(PlayedGame::near(game.at(kW - 110.f, 669.f), 255, 255, 255, 20)) << "pause button not drawn";
    EXPECT_TRUE(PlayedGame::near(game.at(kW - 91.f, 669.f), 255, 255, 255, 20)) << "pause button not drawn";
}

// How far the egg gets from where it is within n frames (the largest horizontal distance).
float eggTravel(PlayedGame& game, long n) {
    const engine::Vec2 from = PlayedGame::eggPos();
    float most = 0.f;
    for (long i = 0; i < n; ++i) {
        game.run();
        most = std::max(most, std::fabs(PlayedGame::eggPos().x - from.x));
    }
    return most;
}

}  // namespace

class WorldPlaythrough : public ::testing::TestWithParam<int> {};

TEST_P(WorldPlaythrough, EveryLevelFromTheTitleScreenThroughNext) {
    const int world = GetParam();
    const int levels = levelsOf(world);
    ASSERT_GT(levels, 0);
    PlayedGame game;
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::root() && PlayedGame::root()->getStartupStep() >= 2; }, 200));
    game.run(60);
    // The course buttons of the title screen: easy (world 1) right of the centre, hard left.
    game.tap(world == 1 ? kW / 2 + 130.f : kW / 2 - 130.f, 250.f);
    game.run(60);
    game.tap(430.f, 670.f);  // level 1's icon
    long levelStart = game.frame + 1;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + levelKey(world, level));
        const SolutionScript solution = SolutionScript::load(solutionPath(world, level));
        game.chooseFire(levelStart);
        const long last = game.playSolution(solution, levelStart);
        ASSERT_TRUE(game.runUntil([] { return PlayedGame::hasEgg(); }, 5));
        EXPECT_TRUE(game.sent("LevelStart_" + levelKey(world, level)));
        // Live: the solution's first key moves the egg within a second, the controls drawn.
        EXPECT_GT(eggTravel(game, solution.firstFrame + 60), 60.f) << "the egg does not move";
        expectHeadUpDisplay(game);

        const bool won = game.runUntil([] { return PlayedGame::boardStatus() == BoardStatusPause; },
                                       std::max(last - game.frame, 0L) + 3600);
        if (!won) game.keepShot("playthrough_lost_" + levelKey(world, level));
        ASSERT_TRUE(won) << "level not won by its solution; events:\n" << game.events();
        EXPECT_TRUE(game.sent("LevelEnd_" + levelKey(world, level))) << game.events();
        game.releaseKeys(solution);
        // The level-complete screen, its panel and, but at the end of the world, its next button.
        game.run(300);
        game.render();
        EXPECT_TRUE(PlayedGame::near(game.at(250.f, 490.f), 43, 26, 77)) << "level-complete panel not drawn";
        const bool nextShown = PlayedGame::near(game.at(kW - 234.f, 159.f), 63, 174, 79);
        EXPECT_EQ(nextShown, level < levelsOf(world)) << "next button";
        if (level == 1 || level == levels) game.keepShot("playthrough_w" + std::to_string(world) + "_lc" + std::to_string(level));
        if (level == levels) break;
        game.tap(kW - 200.f, 200.f);
        levelStart = game.frame + 1;
    }
    // Home (shown 5 s after the screen), and the menus come back the frame after.
    game.run(30);
    game.tap(kW / 2, 160.f);
    game.run(2);
    EXPECT_NE(PlayedGame::board(), nullptr) << "the board went in the click's own frame";
    game.run(1);
    EXPECT_EQ(PlayedGame::board(), nullptr);
    EXPECT_EQ(int(PlayedGame::root()->getGameStatus()), int(Menus));
    game.run(60);
    game.keepShot("playthrough_w" + std::to_string(world) + "_menu");
    std::vector<int> statuses = savedStatuses(game, world);
    ASSERT_GE(statuses.size(), size_t(levels));
    statuses.resize(size_t(levels));
    EXPECT_EQ(statuses, std::vector<int>(size_t(levels), 2));
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldPlaythrough, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "World" + std::to_string(p.param); });
