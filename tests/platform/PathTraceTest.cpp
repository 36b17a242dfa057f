// The path an egg takes through a level, as egg map draws it.
#include <gtest/gtest.h>

#include "platform/headless/LevelMap.h"
#include "platform/headless/PathTrace.h"
#include "support/PlayedGame.h"

namespace {

void runSampled(PlayedGame& game, PathTrace& path, long frames) {
    for (long i = 0; i < frames; ++i) {
        if (!game.run()) return;
        path.sample(PlayedGame::board(), game.frame - 1);
    }
}

}  // namespace

// Level 1:12's solution: the path begins where the egg starts, reaches the pit stop and ends
// with the win on the exit.
TEST(PathTrace, SolutionRunsFromTheStartToTheExit) {
    PlayedGame game({"--level", "1:12"});
    const SolutionScript s = SolutionScript::load(EGG_SOURCE_DIR "/tests/solutions/w1_l12.input");
    game.playSolution(s, SolutionScript::kDefaultLevelStart);
    PathTrace path;
    for (long i = 0; i < 400 && !PlayedGame::hasEgg(); ++i) runSampled(game, path, 1);
    ASSERT_TRUE(PlayedGame::hasEgg());
    const engine::Vec2 eggStart = PlayedGame::board()->getPlayers().position;
    engine::Rect exit;
    bool haveExit = false;
    for (const cEntity* e : PlayedGame::board()->levelEntities)
        if (LevelMap::kindOf(*e) == LevelMap::KindExit) haveExit = LevelMap::boundsOf(*e, exit);
    ASSERT_TRUE(haveExit);
    for (long i = 0; i < 3000 && !path.won(); ++i) runSampled(game, path, 1);
    ASSERT_TRUE(path.won());
    ASSERT_FALSE(path.pieces().empty());
    const engine::Vec2 first = path.pieces().front().front();
    EXPECT_NEAR(first.x, eggStart.x, 40.f);
    EXPECT_NEAR(first.y, eggStart.y, 40.f);
    ASSERT_GE(path.marks().size(), 2u);
    EXPECT_EQ(path.marks().front().kind, PathTrace::PitStop);
    const PathTrace::Mark& win = path.marks().back();
    EXPECT_EQ(win.kind, PathTrace::Win);
    // The win mark lies on the exit (give or take the egg's size).
    EXPECT_GT(win.at.x, exit.getMinX() - 64.f);
    EXPECT_LT(win.at.x, exit.getMaxX() + 64.f);
    EXPECT_GT(win.at.y, exit.getMinY() - 64.f);
    EXPECT_LT(win.at.y, exit.getMaxY() + 64.f);
}

// A death puts a mark where the egg was and ends its piece; the egg comes back as a new piece.
TEST(PathTrace, DeathMarksAndNewPieces) {
    PlayedGame game({"--level", "1:1"});
    PathTrace path;
    for (long i = 0; i < 400 && !PlayedGame::hasEgg(); ++i) runSampled(game, path, 1);
    ASSERT_TRUE(PlayedGame::hasEgg());
    runSampled(game, path, 10);
    const engine::Vec2 before = PlayedGame::eggPos();
    PlayedGame::board()->EggDead(0);
    for (long i = 0; i < 60 * 6 && path.marks().empty(); ++i) runSampled(game, path, 1);
    ASSERT_EQ(path.marks().size(), 1u);
    EXPECT_EQ(path.marks().front().kind, PathTrace::Death);
    EXPECT_NEAR(path.marks().front().at.x, before.x, 24.f);
    for (long i = 0; i < 60 * 8 && path.pieces().size() < 2; ++i) runSampled(game, path, 1);
    EXPECT_EQ(path.pieces().size(), 2u);
    EXPECT_FALSE(path.won());
}

// No board (the menus): nothing is sampled, and a board coming back starts a new piece.
TEST(PathTrace, NoBoardNoSample) {
    PathTrace path;
    path.sample(nullptr, 0);
    EXPECT_EQ(path.samples(), 0);
    EXPECT_TRUE(path.pieces().empty());
    EXPECT_TRUE(path.marks().empty());
}
