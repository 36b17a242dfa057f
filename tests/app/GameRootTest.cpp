/*
 * Tests the game root by launching the app and stepping its frames by hand. launch() brings up the
 * root, runUntil drives frames until a condition holds, and the bridge records the outgoing events
 * that the tests count by name. Events raised before the startup gate opens are dropped, so tests
 * about events first have to run past it. CountPlayEvents needs no launch, since it calls a static
 * function.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessAudioEngine.h"
#include "app/cAppDelegate.h"
#include "board/cBoard.h"
#include "app/cGameRoot.h"
#include "entities/cIdol.h"
#include "menus/cMenuLayers.h"
#include "profile/cProfile.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/LaunchedGame.h"
#include "support/RecordingBridge.h"
#include "support/TempDir.h"
#include "support/Frames.h"

namespace {

// Launching is left to each test, so a test can change its surroundings first, such as the frame
// size, or launch a second time after a shutdown.
class GameRootTest : public LaunchedGame<> {
protected:
    // Returns void because the ASSERT macros can only be used in functions that do. Each launch
    // fetches the root again, replacing the pointer from an earlier run.
    void launch() {
        cAppDelegate::applicationDidFinishLaunching();
        root = cAppDelegate::root();
        ASSERT_NE(root, nullptr);
    }
    // Runs frames until the predicate holds; returns the frame index (from 0) or -1.
    template <class Pred>
    int runUntil(Pred pred, int maxFrames, float dt = 1.f / 60.f) {
        // The predicate is checked after each frame, so 0 means it held after the very first one.
        // A predicate that is always false simply runs maxFrames frames.
        for (int f = 0; f < maxFrames; ++f) {
            stepFrame(dt);
            if (pred()) return f;
        }
        return -1;
    }
    cGameRoot* root = nullptr;
};

}  // namespace

TEST_F(GameRootTest, FirstLaunchSendsAppRunOnceAfterTheTimers) {
    launch();
    ASSERT_TRUE(root->getProfile()->firstRunSession);
    int frame = runUntil([&] { return bridge.countEvent("kivAppRun") > 0; }, 400);
    // 1.0 s then 0.2 s of clamped time at 1/60 s per frame (clamped to 0.01 s).
    EXPECT_GE(frame, 119);
    // 1.2 s in steps of 0.01 s takes 120 frames, and the 120th has index 119; the upper bound
    // allows two more.
    EXPECT_LE(frame, 121);
    // Another 100 frames show that the event is not sent again.
    runUntil([] { return false; }, 100);
    EXPECT_EQ(bridge.countEvent("kivAppRun"), 1);
    EXPECT_EQ(bridge.countEvent("kivReturn"), 0);
    // Raised before the gate opened: dropped.
    EXPECT_EQ(bridge.countEvent("screenview"), 0);
    EXPECT_EQ(bridge.countEvent("kivFirstRun"), 0);
}

TEST_F(GameRootTest, LaterLaunchSendsReturnInTheFirstFrame) {
    launch();
    runUntil([] { return false; }, 5);
    cAppDelegate::shutdown();
    // Only the second launch is to be counted, so the calls recorded during the first are dropped.
    bridge.calls.clear();
    launch();
    EXPECT_FALSE(root->getProfile()->firstRunSession);
    // Index 0 is the first frame: a later launch does not wait for the timers that hold back the
    // first one.
    EXPECT_EQ(runUntil([&] { return bridge.countEvent("kivReturn") > 0; }, 10), 0);
    runUntil([] { return false; }, 200);
    EXPECT_EQ(bridge.countEvent("kivReturn"), 1);
    EXPECT_EQ(bridge.countEvent("kivAppRun"), 0);
}

TEST_F(GameRootTest, FrameTimeIsClampedToTenMilliseconds) {
    launch();
    const float before = root->getStartupTimer();
    stepFrame(0.05f);
    // The startup timer counts down, so the earlier value is the larger. The frame was given 0.05
    // s but takes only 0.01 s off it.
    EXPECT_NEAR(before - root->getStartupTimer(), 0.01f, 1e-6);
}

TEST_F(GameRootTest, UniqueIdsCountUpOverTheRun) {
    launch();
    // Expecting 1 here also checks that launching uses up no ids.
    EXPECT_EQ(root->createUniqIdObject(), 1);
    EXPECT_EQ(root->createUniqIdObject(), 2);
    EXPECT_EQ(root->createUniqIdObject(), 3);
}

TEST_F(GameRootTest, StatusAboveThreeIsIgnored) {
    launch();
    root->setGameStatus(1);
    EXPECT_EQ(root->getGameStatus(), Play);
    root->setGameStatus(7);
    EXPECT_EQ(root->getGameStatus(), Play);
    // Negative values are ignored as well, and the status set before stays.
    root->setGameStatus(-1);
    EXPECT_EQ(root->getGameStatus(), Play);
}

// A null event means that this count has no event name.
struct CountPlayCase {
    int countPlay;
    const char* event;
};

class CountPlayEvents : public ::testing::TestWithParam<CountPlayCase> {};

TEST_P(CountPlayEvents, NameBySize) {
    const char* name = cGameRoot::countPlayEventName(GetParam().countPlay);
    if (!GetParam().event)
        EXPECT_EQ(name, nullptr);
    else
        EXPECT_STREQ(name, GetParam().event);
}

// The counts sit on both sides of each limit: 10 has no name, 11 starts the first, 49 still has it
// and 50 starts the next. The last name has no upper limit in these cases.
INSTANTIATE_TEST_SUITE_P(Cases, CountPlayEvents,
                         ::testing::Values(CountPlayCase{1, nullptr}, CountPlayCase{10, nullptr},
                                           CountPlayCase{11, "kivSmallFish"}, CountPlayCase{49, "kivSmallFish"},
                                           CountPlayCase{50, "kivMiddleFish"}, CountPlayCase{99, "kivMiddleFish"},
                                           CountPlayCase{100, "kivBigFish"}, CountPlayCase{999, "kivBigFish"},
                                           CountPlayCase{1000, "kivVeryBigFish"},
                                           CountPlayCase{9999, "kivVeryBigFish"},
                                           CountPlayCase{10000, "kivGygantFish"},
                                           CountPlayCase{10001, "kivGygantFish"}));

TEST_F(GameRootTest, StartGameLevelCountsThePlayAndSendsItsEvents) {
    launch();
    runUntil([] { return false; }, 130);  // the gate opens
    cProfile* p = root->getProfile();
    // 10 is the highest count without an event name, so a single play takes it to 11 and brings
    // kivSmallFish.
    p->CountPlay = 10;
    p->curWorld = 1;
    p->curLevel = 1;
    bridge.calls.clear();
    root->StartGameLevel();
    EXPECT_EQ(p->CountPlay, 11);
    auto ev = bridge.events();
    // Stops the test here if events are missing, since the next lines index the list.
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(ev[0], std::make_pair(std::string("kivStart"), std::string("0")));
    EXPECT_EQ(ev[1], std::make_pair(std::string("kivSmallFish"), std::string("11")));
    EXPECT_EQ(bridge.countEvent("LevelStart_1"), 1);
}

TEST_F(GameRootTest, RewardedVideoGivesFourLives) {
    launch();
    cProfile* p = root->getProfile();
    // Compared with the value before the reward, so the test does not depend on how many lives a
    // new profile has.
    const int before = p->Life;
    cGameRoot::AdRewardsVideo();
    EXPECT_EQ(p->Life, before + 4);
}

TEST_F(GameRootTest, LayersSitAtTheirPlaces) {
    engine::Director::getInstance().setFrameSize(2000, 750);  // wider than 16:9
    launch();
    cProfile* p = root->getProfile();
    // At a height of 750 a 16:9 view is 1333.3 wide, which leaves 666.7 of the 2000, cut to 666.
    // The popup layer is shifted by half of that, 333.
    EXPECT_EQ(p->extraWidth, 666);
    EXPECT_FLOAT_EQ(root->getPopupLayer()->getPosition().x, 333.f);
    EXPECT_EQ(root->getPopupLayer()->getLocalZOrder(), 100);
    EXPECT_EQ(root->getTopLayer()->getLocalZOrder(), 101);
    EXPECT_FLOAT_EQ(root->getTopLayer()->getGlobalZOrder(), 1.f);
}

TEST_F(GameRootTest, LeaveBoardTearsTheBoardDownOnTheNextFrame) {
    launch();
    // The level is started only after startup has reached step 2.
    runUntil([&] { return root->getStartupStep() == 2; }, 200);
    root->getProfile()->curWorld = 1;
    root->getProfile()->curLevel = 1;
    root->StartGameLevel();
    ASSERT_NE(root->getBoard(), nullptr);
    EXPECT_EQ(root->getBoard()->getParent(), root);
    const int idBefore = root->createUniqIdObject();
    // Only places a request: the board outlives this call and the following frame, and is gone
    // after the second.
    root->setGameStatus(LeaveBoard);
    EXPECT_NE(root->getBoard(), nullptr);
    // Asked between frames, as a click is: the frame it belongs to still has the board.
    stepFrame();
    EXPECT_NE(root->getBoard(), nullptr);
    stepFrame();
    EXPECT_EQ(root->getBoard(), nullptr);
    EXPECT_EQ(cBoard::m_this, nullptr);
    EXPECT_EQ(root->getGameStatus(), Menus);
    EXPECT_EQ(root->createUniqIdObject(), idBefore + 1);  // ids go on across boards
}

// The root fills the hosts of the screens and the board and the source of unique ids while
// it lives; once it is gone nothing points at it any more.
TEST_F(GameRootTest, HostsPointAtTheRootOnlyWhileItLives) {
    launch();
    EXPECT_EQ(cMenuLayers::host().topLayer, root->getTopLayer());
    EXPECT_EQ(cMenuLayers::host().popupLayer, root->getPopupLayer());
    EXPECT_NE(cMenuLayers::host().startGameLevel, nullptr);
    EXPECT_EQ(cBoard::host().hudParent, root);
    EXPECT_NE(cBoard::host().leaveBoard, nullptr);
    ASSERT_NE(cIdol::uniqueIdSource, nullptr);
    // This call takes an id itself, so the source must hand out the one after it.
    const int next = root->createUniqIdObject() + 1;
    EXPECT_EQ(cIdol::uniqueIdSource(), next);  // the root's own counter

    // The hosts and the id source are static and outlast the root, so its end has to clear them.
    cAppDelegate::shutdown();
    EXPECT_EQ(cMenuLayers::host().topLayer, nullptr);
    EXPECT_EQ(cMenuLayers::host().popupLayer, nullptr);
    EXPECT_EQ(cMenuLayers::host().startGameLevel, nullptr);
    EXPECT_EQ(cBoard::host().hudParent, nullptr);
    EXPECT_EQ(cBoard::host().leaveBoard, nullptr);
    EXPECT_EQ(cIdol::uniqueIdSource, nullptr);
    cIdol loose;  // numbered without a root, as in tools
    EXPECT_GT(loose.uniqueId, 0);
}
