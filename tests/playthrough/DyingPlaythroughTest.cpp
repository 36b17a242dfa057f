// A level played by someone who dies on the way: into a spiked pit until the lives run out, the
// life-ended screen, the lives the wait brings back and "go to menu", which goes on with the
// level; a death past the pit stop with an interstitial; the life-ended screen again, a rewarded
// video and a restart; the level finished from the pit stop. After each step the controls answer.
#include <gtest/gtest.h>

#include "widgets/cButton.h"
#include "menus/cLifeEndedMenu.h"
#include "support/PlayedGame.h"

namespace {

// World 1, level 2, rolled through to the right: where the egg has to jump (x, pixels), as its
// solution does. The stone, the first spiked pit, the steps after the pit stop.
constexpr float kStone = 560.f, kFirstPit = 1040.f, kSteps = 1695.f;
constexpr float kPitStopX = 1455.f;
// The wall before the second pit: the egg waits there, jumps, and takes the air jump onto
// the plank over the pit (frames after the first jump).
constexpr float kWall = 1900.f;
constexpr long kPlankJump = 60, kAirJump = 30;

// The life-ended screen's buttons (design units) and its panel.
constexpr float kGotoMenuX = 437.f, kRestartX = 667.f, kVideoX = 897.f, kButtonsY = 245.f;

bool dead() {
    const int s = PlayedGame::boardStatus();
    return s == BoardStatusDeath || s == BoardStatusAfterDeath;
}

class Runner {
public:
    explicit Runner(PlayedGame& g) : game(g) {}

    // Holds right and jumps at each of the given places; stops after `limit` frames or once the
    // board leaves play (a death or a win). Returns the frames run.
    long roll(std::vector<float> jumpsAt, long limit, float stopAt = 1e9f) {
        game.key("right", true);
        long n = 0;
        size_t next = 0;
        while (n < limit && PlayedGame::boardStatus() == BoardStatusPlay) {
            const float x = PlayedGame::eggPos().x;
            if (x >= stopAt) return n;  // still held
            if (next < jumpsAt.size() && x >= jumpsAt[next]) {
                tapJump();
                ++next;
            }
            game.run();
            ++n;
        }
        game.key("right", false);
        game.run();
        return n;
    }
    void tapJump() {
        game.key("space", true);
        game.run(3);
        game.key("space", false);
    }
    // Waits for the restart after a death (4 s and a frame or two), then checks that the
    // controls answer: a held right moves the egg.
    float travelAfterRestart(long frames) {
        EXPECT_TRUE(game.runUntil([] { return PlayedGame::boardStatus() == BoardStatusPlay && PlayedGame::hasEgg(); },
                                  600));
        const float from = PlayedGame::eggPos().x;
        game.key("right", true);
        float most = 0.f;
        for (long i = 0; i < frames && PlayedGame::boardStatus() == BoardStatusPlay; ++i) {
            game.run();
            most = std::max(most, PlayedGame::eggPos().x - from);
        }
        game.key("right", false);
        game.run();
        return most;
    }
    bool lifeEndedShown() {
        game.render();
        // The panel's dark body around the countdown, and the go-to-menu button's face.
        return PlayedGame::root()->getLifeEndedMenu()->isVisible() &&
               !PlayedGame::near(game.at(667.f, 200.f), 0, 0, 0, 8);
    }

    PlayedGame& game;
};

}  // namespace

TEST(DyingPlaythrough, LivesRunOutRefillAndTheLevelIsFinishedFromThePitStop) {
    PlayedGame game({"--level", "1:2", "--ads", "sim"});
    Runner r(game);
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::hasEgg(); }, 300));
    ASSERT_EQ(PlayedGame::profile()->Life, 2);

    // Two deaths in the first spiked pit: the first restarts the level, the second ends the lives.
    r.roll({kStone}, 1200);
    ASSERT_TRUE(dead()) << "the egg did not fall into the pit";
    EXPECT_GT(r.travelAfterRestart(120), 300.f) << "no control after the restart";
    r.roll({kStone}, 1200);
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::root()->getLifeEndedMenu()->isVisible(); }, 400));
    EXPECT_EQ(PlayedGame::profile()->Life, 0);
    game.run(60);
    EXPECT_TRUE(r.lifeEndedShown());
    game.keepShot("dying_life_ended");

    // Without lives the restart does nothing; 31 minutes later the wait has brought two back.
    game.tap(kRestartX, kButtonsY);
    game.run(5);
    EXPECT_TRUE(PlayedGame::root()->getLifeEndedMenu()->isVisible());
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::profile()->Life == 2; }, 31 * 60 * 60 + 300));
    game.run(90);
    // With lives back, "go to menu" goes on with the level instead of leaving it; the death
    // it goes on from, and the next one, ask the ad pacing for an interstitial (the second of
    // them at the latest).
    const size_t afterFirstScreen = game.events().size();
    game.tap(kGotoMenuX, kButtonsY);
    game.run(5);
    ASSERT_NE(PlayedGame::board(), nullptr);
    EXPECT_EQ(int(PlayedGame::root()->getGameStatus()), int(Start)) << "the level was left";
    EXPECT_GT(r.travelAfterRestart(120), 300.f) << "no control after going on from the life-ended screen";

    // Past the pit stop and over the wall, then off the ledge into the second pit instead of
    // onto the plank.
    r.roll({kStone, kFirstPit, kSteps}, 2000, kWall);
    game.run(60);
    r.tapJump();
    r.roll({}, 600);
    EXPECT_TRUE(PlayedGame::board()->pitStopReached);
    ASSERT_TRUE(dead());
    EXPECT_GT(r.travelAfterRestart(120), 150.f) << "no control after the restart at the pit stop";
    EXPECT_NE(game.events().find("showInterstitial", afterFirstScreen), std::string::npos) << "no interstitial";
    EXPECT_NEAR(PlayedGame::eggPos().x, kPitStopX, 400.f) << "not back at the pit stop";

    // Once more into the pit: the last life; a rewarded video brings four.
    r.roll({kSteps}, 2000, kWall);
    game.run(60);
    r.tapJump();
    r.roll({}, 600);
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::root()->getLifeEndedMenu()->isVisible(); }, 400));
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::root()->getLifeEndedMenu()->watchButton->status == ButtonNormal; },
                              600))
        << "no video ready";
    game.run(60);  // the screen slides in
    game.tap(kVideoX, kButtonsY);
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::profile()->Life == 4; }, 600)) << "no reward";
    game.run(90);
    game.tap(kRestartX, kButtonsY);
    game.run(5);
    ASSERT_EQ(PlayedGame::boardStatus(), int(BoardStatusPlay)) << "the restart button does not restart";

    // From the pit stop to the exit.
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::boardStatus() == BoardStatusPlay && PlayedGame::hasEgg(); }, 600));
    r.roll({kSteps}, 600, kWall);
    game.run(60);  // against the wall, as the solution waits there
    r.tapJump();
    game.run(kPlankJump);
    r.tapJump();
    game.run(kAirJump);
    r.tapJump();
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::boardStatus() == BoardStatusPause; }, 1200)) << "level not finished";
    game.key("right", false);
    EXPECT_TRUE(game.sent("LevelEnd_2"));
}
