// Keys held in a level of the real game: jump held while rolling never lifts the egg more than
// a jump and the one air jump above the ground, and the controls answer after a transition.
#include <gtest/gtest.h>

#include "support/PlayedGame.h"

namespace {

// Runs n frames and returns the egg's highest height above where it started.
float highestRise(PlayedGame& game, long n) {
    const float ground = PlayedGame::eggPos().y;
    float top = 0.f;
    for (long i = 0; i < n && PlayedGame::hasEgg(); ++i) {
        game.run();
        top = std::max(top, PlayedGame::eggPos().y - ground);
    }
    return top;
}

}  // namespace

// Level 1 begins with a box that the egg smashes while it rolls: its body went away under the
// egg and the egg went on counting it as ground, jumping again every frame in mid-air.
TEST(HeldKeys, HoldingJumpAndRightNeverLiftsTheEggAboveTwoJumps) {
    PlayedGame game({"--level", "1:1"});
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::hasEgg(); }, 200));
    game.run(9);
    // One jump, then the air jump, on level ground.
    game.key("space", true);
    const float twoJumps = highestRise(game, 110);
    game.key("space", false);
    game.run(60);
    ASSERT_GT(twoJumps, 100.f);
    game.key("right", true);
    game.run(2);
    game.key("space", true);
    const float rolling = highestRise(game, 120);
    EXPECT_GT(PlayedGame::eggPos().x, 400.f) << "the egg did not roll";
    EXPECT_LE(rolling, twoJumps + 40.f);
}

// After "next" on the level-complete screen a held key moves the egg again.
TEST(HeldKeys, ControlsAnswerAfterNext) {
    PlayedGame game({"--level", "1:1"});
    const SolutionScript solution = SolutionScript::load(EGG_SOURCE_DIR "/tests/solutions/w1_l01.input");
    game.playSolution(solution, SolutionScript::kDefaultLevelStart);
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::boardStatus() == BoardStatusPause; }, 3000));
    game.releaseKeys(solution);
    game.run(300);
    game.tap(1334.f - 200.f, 200.f);
    game.run(30);
    ASSERT_TRUE(PlayedGame::hasEgg());
    const float from = PlayedGame::eggPos().x;
    game.key("right", true);
    game.run(120);
    EXPECT_GT(PlayedGame::eggPos().x - from, 300.f);
    game.key("esc", true);
    game.run(2);
    game.key("esc", false);
    game.run(30);
    EXPECT_EQ(PlayedGame::boardStatus(), int(BoardStatusPause)) << "the pause button does not answer";
}
