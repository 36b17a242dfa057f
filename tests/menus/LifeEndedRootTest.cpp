/*
 * Tests the out-of-lives screen in the launched game root: how it opens, and what its menu, video
 * and restart buttons do to the board, the lives and the bridge. A test starts a level when it
 * needs a board, opens the screen with no lives and steps frames so that the buttons can take
 * their state. Lives are then changed directly, through pluslife or by a video reward. Recorded
 * calls are cleared just before a tap, so that what is counted afterwards belongs to that tap.
 */
#include "LevelCompleteRootFixture.h"
#include "widgets/cButton.h"
#include "services/cKivads.h"
#include "menus/cLifeEndedMenu.h"
#include "widgets/cText.h"

namespace {
class LifeEndedRootTest : public RootScreenFixture {
protected:
    void showWithoutLives() {
        // Both fields are set before ShowMenu, so the screen opens with no lives and with TimeWait
        // 100 s behind the clock.
        profile->Life = 0;
        profile->TimeWait = int(engine::Clock::now()) - 100;
        root->getLifeEndedMenu()->ShowMenu();
    }
};
}  // namespace

TEST_F(LifeEndedRootTest, CreatedInThePopupLayerAboveEverything) {
    launch();
    cLifeEndedMenu* m = root->getLifeEndedMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getParent(), root->getPopupLayer());
    EXPECT_FLOAT_EQ(m->sprite->getGlobalZOrder(), 200000.f);
    // The buttons need a higher global order than the screen's own sprite, or they would not be
    // sure to draw above it.
    for (cButton* b : {m->restartButton, m->gotoMenuButton, m->watchButton})
        EXPECT_FLOAT_EQ(b->sprite->getGlobalZOrder(), 201000.f);
    run(1.f);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(LifeEndedRootTest, TheBoardsLastDeathShowsTheScreen) {
    launchAndStart();
    ASSERT_NE(cBoard::host().showLifeEnded, nullptr);
    // Called through the host hook, so the test fails if the root has not registered the screen
    // with the board.
    cBoard::host().showLifeEnded(nullptr);
    EXPECT_TRUE(root->getLifeEndedMenu()->isVisible());
}

// Go to menu: leave the level only when there is no life; report a player who waited
// more than 3 s without ever being offered a video.
struct GotoCase {
    int life;
    float openFor;
    bool leaves;
    int exitEvents;
};

class GotoMenu : public LifeEndedRootTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(GotoMenu, LeavesOnlyWithoutLives) {
    const GotoCase c = GetParam();
    bridge.consent = false;  // never a video
    launchAndStart();
    startLevel(1, 1);
    showWithoutLives();
    run(c.openFor);
    // Changed after the screen has opened, like lives that come back while the player waits.
    // Whether to leave is decided by the value at the moment of the tap.
    profile->Life = c.life;
    bridge.calls.clear();
    tap(root->getLifeEndedMenu()->gotoMenuButton);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_exit"), c.exitEvents);
    EXPECT_EQ(root->getGameStatus() == LeaveBoard, c.leaves);
    ASSERT_NE(root->getBoard(), nullptr);
    if (c.leaves) {
        EXPECT_EQ(root->getBoard()->getLevelStatus(), BoardStatusIdle);
    }
    run(1.f);
    EXPECT_FALSE(root->getLifeEndedMenu()->isVisible());
    // The board is removed only in the frames after the tap; with a life left it stays and just
    // the screen closes.
    EXPECT_EQ(root->getBoard() == nullptr, c.leaves);
}

// 4 s is reported and 2 s is not. With one life the player stays but is still reported, so the
// event does not depend on lives. At 12 s nothing is reported, so the time that counts has an
// upper end too.
INSTANTIATE_TEST_SUITE_P(Lives, GotoMenu,
                         ::testing::Values(GotoCase{0, 4.f, true, 1}, GotoCase{0, 2.f, true, 0},
                                           GotoCase{1, 4.f, false, 1}, GotoCase{2, 1.f, false, 0},
                                           GotoCase{0, 12.f, true, 0}));

TEST_F(LifeEndedRootTest, WatchedVideoGivesFourLives) {
    launchAndStart();
    run(3.5f);
    ASSERT_NE(root->getAdsControl()->getProvider(), nullptr);
    // Set only once the provider exists and before the screen opens, so that the watch button is
    // active within the next second.
    bridge.videoReady = true;
    showWithoutLives();
    run(1.f);
    cLifeEndedMenu* m = root->getLifeEndedMenu();
    ASSERT_EQ(m->watchButton->getStatus(), ButtonNormal);
    bridge.calls.clear();
    tap(m->watchButton);
    EXPECT_EQ(callsOf("showRewardedAd").size(), 1u);
    EXPECT_EQ(bridge.countEvent("kivadsShowVideoRewards"), 1);
    // The platform reports the finished video.
    root->getAdsControl()->getProvider()->giveRewards();
    // Life was 0, so 4 is the whole reward.
    EXPECT_EQ(profile->Life, 4);
    EXPECT_EQ(bridge.countEvent("kivadsGiveRewards"), 1);
    // Gives the open screen frames in which to notice the new lives, enable restart and take the
    // timer away.
    run(1.5f);
    EXPECT_EQ(m->restartButton->getStatus(), ButtonNormal);
    EXPECT_FALSE(m->timerText->isVisible());
}

TEST_F(LifeEndedRootTest, DisabledWatchButtonAsksForNothing) {
    bridge.consent = false;
    launchAndStart();
    showWithoutLives();
    run(1.f);
    bridge.calls.clear();
    tap(root->getLifeEndedMenu()->watchButton);
    EXPECT_TRUE(callsOf("showRewardedAd").empty());
}

TEST_F(LifeEndedRootTest, RestartOnceLivesAreBack) {
    launchAndStart();
    startLevel(1, 1);
    showWithoutLives();
    run(1.5f);
    cLifeEndedMenu* m = root->getLifeEndedMenu();
    EXPECT_EQ(m->restartButton->getStatus(), ButtonDisabled);
    tap(m->restartButton);  // inactive
    EXPECT_TRUE(m->isVisible());
    // Adds lives without touching the screen, which has to pick up the change by itself while
    // frames run.
    profile->pluslife(2);
    run(1.5f);
    ASSERT_EQ(m->restartButton->getStatus(), ButtonNormal);
    tap(m->restartButton);
    run(1.f);
    EXPECT_FALSE(m->isVisible());
    ASSERT_NE(root->getBoard(), nullptr);
    // Restart puts the board back into play, where the go-to-menu button would leave it idle.
    EXPECT_EQ(root->getBoard()->getLevelStatus(), BoardStatusPlay);
}
