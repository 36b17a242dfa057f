/*
 * Drives the end-of-level screen inside the launched game root, to check that the board's host
 * hook, the share sheet, the board and the ad control are connected to it. A test launches the
 * game, sets the profile's level fields and only then shows the screen, because the time text is
 * made from them at that moment. It then steps frames, taps buttons and reads the result from the
 * recorded bridge calls and the root's state. The stepping matters, since the next and home
 * buttons come up only after a delay.
 */
#include "LevelCompleteRootFixture.h"
#include "widgets/cButton.h"
#include "menus/cLevelCompleteMenu.h"

namespace {
class LevelCompleteRootTest : public RootScreenFixture {};
}  // namespace

TEST_F(LevelCompleteRootTest, CreatedHiddenWithItsHomeButtonInTheTopLayer) {
    launch();
    cLevelCompleteMenu* m = root->getLevelCompleteMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getParent(), root);
    // The home button hangs from the top layer and not from the menu, so its visibility has to be
    // checked apart from the menu's.
    EXPECT_EQ(m->homeButton->getParent(), root->getTopLayer());
    run(1.f);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(LevelCompleteRootTest, TheBoardsWinShowsTheScreen) {
    launchAndStart();
    ASSERT_NE(cBoard::host().showLevelComplete, nullptr);
    profile->curWorld = 1;
    profile->curLevel = 2;
    profile->levelTime = 75;
    // Going through the host hook covers the root's registration as well as the screen. 75 s is 1
    // * 60 + 15.
    cBoard::host().showLevelComplete(nullptr);
    EXPECT_TRUE(root->getLevelCompleteMenu()->isVisible());
    EXPECT_EQ(profile->levelTimeText, " 1 min 15 sec");
}

TEST_F(LevelCompleteRootTest, ShareSendsTheGoldAndHandsTheTextToTheShareSheet) {
    launchAndStart();
    profile->curWorld = 1;
    profile->curLevel = 3;
    profile->levelTime = 75;
    profile->LevelGold = 42;
    cLevelCompleteMenu* m = root->getLevelCompleteMenu();
    m->ShowMenu();
    run(1.f);
    // Drops what start-up recorded, so that events().front() below can only come from the tap.
    bridge.calls.clear();
    tap(m->shareButton);
    EXPECT_EQ(bridge.countEvent("kivShareGame"), 1);
    ASSERT_FALSE(bridge.events().empty());
    EXPECT_EQ(bridge.events().front().second, "42");
    auto shares = callsOf("ShareIt");
    ASSERT_EQ(shares.size(), 1u);
    ASSERT_EQ(shares[0].args.size(), 1u);
    // The double space is right: the time text brings its own leading space.
    EXPECT_EQ(shares[0].args[0], "Hi, I passed level 3 in  1 min 15 sec try to catch up with me. ");
}

TEST_F(LevelCompleteRootTest, HomeLeavesTheBoardOnTheNextFrame) {
    launchAndStart();
    startLevel(1, 1);
    cLevelCompleteMenu* m = root->getLevelCompleteMenu();
    m->ShowMenu();
    run(7.f);  // the home button comes after 5 s
    ASSERT_TRUE(m->homeButton->isVisible());
    tap(m->homeButton);
    // The tap only sets the status. The board outlives the tap and one more frame, and is gone
    // after the second.
    EXPECT_EQ(root->getGameStatus(), LeaveBoard);
    ASSERT_NE(root->getBoard(), nullptr);
    EXPECT_EQ(root->getBoard()->getLevelStatus(), BoardStatusIdle);
    frame();  // the click's own frame
    ASSERT_NE(root->getBoard(), nullptr);
    frame();
    EXPECT_EQ(root->getBoard(), nullptr);
    EXPECT_EQ(root->getGameStatus(), Menus);
    run(1.f);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(LevelCompleteRootTest, NextHidesTheScreenAndMovesTheBoardOn) {
    launchAndStart();
    startLevel(1, 1);
    cLevelCompleteMenu* m = root->getLevelCompleteMenu();
    m->ShowMenu();
    run(6.f);
    ASSERT_TRUE(m->nextButton->isVisible());
    bridge.calls.clear();
    tap(m->nextButton);
    run(1.f);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->nextButton->isVisible());
    EXPECT_EQ(profile->curLevel, 2);
    EXPECT_EQ(bridge.countEvent("LevelStart_2"), 1);
}

TEST_F(LevelCompleteRootTest, InterstitialThroughTheRootsAdControl) {
    bridge.interstitialReady = true;
    launchAndStart();
    run(3.5f);  // consent poll: the provider exists
    ASSERT_NE(root->getAdsControl()->getProvider(), nullptr);
    root->getLevelCompleteMenu()->ShowMenu();
    // 2.9 s stops just short of the three second delay and 0.3 s more passes it; the last 5 s show
    // that the request is not repeated.
    run(2.9f);
    EXPECT_EQ(bridge.countEvent("kivadsShowInterstition"), 0);
    run(0.3f);
    EXPECT_EQ(bridge.countEvent("kivadsShowInterstition"), 1);
    run(5.f);
    EXPECT_EQ(bridge.countEvent("kivadsShowInterstition"), 1);
}
