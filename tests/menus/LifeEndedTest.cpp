/*
 * Checks the menu shown when the lives are gone: the countdown to the refill, the watch button
 * with its no-video reports, the slide in and out, and a missing layout. Tests set the profile
 * with livesGone(), call ShowMenu() and step time with run(), then read the widgets, the profile
 * and the events recorded by the bridge.
 */
#include "LevelCompleteFixture.h"
#include "widgets/cButton.h"
#include "menus/cLifeEndedMenu.h"
#include "widgets/cPathLabelTTF.h"
#include "widgets/cText.h"
#include "engine/Clock.h"

namespace {

class LifeEndedTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        menu = cLifeEndedMenu::create();
        // A failed load ends SetUp here, and GoogleTest then skips the test body, so no test runs
        // with a menu lacking its widgets.
        ASSERT_TRUE(menu->loadFromXML("xml/lifeended.xml"));
        menu->HideMenu();
        scene->addChild(menu);
    }
    int now() const { return int(engine::Clock::now()); }
    // The last life lost `ago` seconds ago.
    void livesGone(int ago) {
        // The wait counts from TimeWait and lasts 1860 seconds: livesGone(1800) leaves 60 seconds,
        // livesGone(100) leaves 1760, far more than those tests run.
        profile->Life = 0;
        profile->TimeWait = now() - ago;
    }
    cLifeEndedMenu* menu = nullptr;
};

}  // namespace

struct CountdownCase {
    int seconds;
    const char* text;
};

class CountdownText : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownText, HoursThenPaddedMinutesAndSeconds) {
    EXPECT_EQ(cLifeEndedMenu::formatCountdown(GetParam().seconds), GetParam().text);
}

// 3903 is 1 hour, 5 minutes and 3 seconds. Hours are not padded and may take two digits, as 36000
// gives 10:00:00, while 9 seconds still shows its zero hours and minutes.
INSTANTIATE_TEST_SUITE_P(Times, CountdownText,
                         ::testing::Values(CountdownCase{60, "0:01:00"}, CountdownCase{3903, "1:05:03"},
                                           CountdownCase{1799, "0:29:59"}, CountdownCase{1860, "0:31:00"},
                                           CountdownCase{9, "0:00:09"}, CountdownCase{36000, "10:00:00"}));

TEST_F(LifeEndedTest, RefillWaitIsThirtyOneMinutesFromTheLastLoss) {
    const long long t = 1700000000;
    // The result is the loss time plus 1860 minus now: 1860 - 1800 = 60. It is not cut off at
    // zero, so a loss 4000 seconds back gives 1860 - 4000 = -2140.
    EXPECT_EQ(cLifeEndedMenu::secondsUntilRefill(int(t - 1800), t), 60);
    EXPECT_EQ(cLifeEndedMenu::secondsUntilRefill(int(t), t), 1860);
    EXPECT_EQ(cLifeEndedMenu::secondsUntilRefill(int(t - 4000), t), -2140);
}

TEST_F(LifeEndedTest, CountdownRunsDownAndTheLivesComeBack) {
    livesGone(1800);
    menu->ShowMenu();
    menu->tick = 1.f;  // the next frame is a countdown second
    run(0.1f);
    EXPECT_TRUE(menu->timerText->isVisible());
    EXPECT_EQ(menu->timerText->getText(), "0:01:00");
    EXPECT_EQ(menu->restartButton->getStatus(), ButtonDisabled);
    EXPECT_FALSE(menu->restartButton->timeline.autoPlay);
    EXPECT_EQ(profile->Life, 0);

    run(30.f);
    EXPECT_TRUE(menu->timerText->isVisible());
    // Just the prefix is compared, since the exact second depends on which frames the countdown
    // steps fall in; about 30 of the 60 seconds are left.
    EXPECT_EQ(menu->timerText->getText().substr(0, 5), "0:00:");

    // The three runs add up to 62.1 seconds, past the 60 that were left, so the refill is due.
    run(32.f);
    EXPECT_EQ(profile->Life, profile->maxLife);
    // The check above would also pass if both values were zero, so the number is pinned as well.
    EXPECT_EQ(profile->Life, 2);
    EXPECT_FALSE(menu->timerText->isVisible());
    EXPECT_EQ(menu->restartButton->getStatus(), ButtonNormal);
    EXPECT_TRUE(menu->restartButton->timeline.autoPlay);
    EXPECT_TRUE(menu->restartButton->timeline.isPlaying());
    run(1.f);
    EXPECT_FALSE(shown(menu->watchButton));
}

TEST_F(LifeEndedTest, ClockSetBackRefillsWithoutAStaleCountdown) {
    profile->Life = 0;
    // Taken as it stands, this time gives a wait of 3600 + 1860 = 5460 seconds, longer than a real
    // loss can leave; the menu is expected to refill at once instead.
    profile->TimeWait = now() + 3600;  // the last loss lies an hour ahead of the clock
    menu->ShowMenu();
    menu->tick = 1.f;
    run(0.1f);
    EXPECT_EQ(profile->Life, profile->maxLife);
    EXPECT_FALSE(menu->timerText->isVisible());
    EXPECT_EQ(menu->restartButton->getStatus(), ButtonNormal);
}

TEST_F(LifeEndedTest, CountdownIsHiddenWithFullLives) {
    profile->Life = profile->maxLife;
    // A loss 10 seconds back would leave 1850 to count, so the timer's absence comes from the full
    // lives.
    profile->TimeWait = now() - 10;
    menu->ShowMenu();
    run(2.5f);
    EXPECT_FALSE(menu->timerText->isVisible());
    EXPECT_EQ(menu->restartButton->getStatus(), ButtonNormal);
}

// When a rewarded video becomes ready (never, or after some seconds), which of the two
// no-video reports are sent during one showing.
struct NoVideoCase {
    float readyAfter;  // seconds after showing; negative: never
    int nov5, nov10;
};

class NoVideoReports : public LifeEndedTest, public ::testing::WithParamInterface<NoVideoCase> {};

TEST_P(NoVideoReports, SentOnceEachUntilAVideoIsReady) {
    waitForProvider();
    livesGone(100);
    menu->ShowMenu();
    const NoVideoCase c = GetParam();
    // Fifteen seconds pass both marks, so a report sent twice would show in the counts. The flag
    // is set before the frame runs, so a readyAfter of 0 is ready from the first frame.
    for (float t = 0.f; t < 15.f; t += 0.1f) {
        if (c.readyAfter >= 0.f && t >= c.readyAfter) bridge.videoReady = true;
        run(0.1f);
    }
    EXPECT_EQ(bridge.countEvent("kivAds_nov_5"), c.nov5);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_10"), c.nov10);
    for (const auto& e : bridge.events())
        if (e.first.rfind("kivAds_nov_", 0) == 0) {
            EXPECT_EQ(e.second, "1");
        }
}

// Ready after 4 seconds stops both reports; after 7 the first has already gone out and just the
// second is stopped.
INSTANTIATE_TEST_SUITE_P(Readiness, NoVideoReports,
                         ::testing::Values(NoVideoCase{-1.f, 1, 1}, NoVideoCase{4.f, 0, 0}, NoVideoCase{7.f, 1, 0},
                                           NoVideoCase{0.f, 0, 0}));

TEST_F(LifeEndedTest, NoVideoReportsWaitTheirSecondsWithoutAProvider) {
    bridge.consent = false;  // no provider: the video counts as not ready
    livesGone(100);
    menu->ShowMenu();
    // The runs end at 4.9, 5.2, 9.8 and 10.2 seconds, just before and just after each mark.
    run(4.9f);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_5"), 0);
    run(0.3f);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_5"), 1);
    run(4.6f);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_10"), 0);
    run(0.4f);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_10"), 1);
    EXPECT_TRUE(menu->noVideo5Due == false && menu->noVideo10Due == false);
}

TEST_F(LifeEndedTest, ShowingAgainReportsAgain) {
    bridge.consent = false;
    livesGone(100);
    menu->ShowMenu();
    run(11.f);
    menu->HideMenu();
    run(1.f);
    menu->ShowMenu();
    EXPECT_FLOAT_EQ(menu->openTime, 0.f);
    run(11.f);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_5"), 2);
    EXPECT_EQ(bridge.countEvent("kivAds_nov_10"), 2);
}

TEST_F(LifeEndedTest, WatchButtonFollowsVideoReadiness) {
    waitForProvider();
    livesGone(100);
    menu->ShowMenu();
    run(0.5f);
    cPicture* overlay = menu->watchOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(menu->watchButton->getStatus(), ButtonDisabled);
    EXPECT_TRUE(shown(overlay));
    bridge.videoReady = true;
    run(0.2f);
    EXPECT_EQ(menu->watchButton->getStatus(), ButtonNormal);
    EXPECT_FALSE(shown(overlay));
    bridge.videoReady = false;
    run(0.2f);
    EXPECT_EQ(menu->watchButton->getStatus(), ButtonDisabled);
    EXPECT_TRUE(shown(overlay));
}

TEST_F(LifeEndedTest, ShowAndHideTheButtonsWithTheScreen) {
    livesGone(100);
    menu->ShowMenu();
    run(0.5f);
    EXPECT_TRUE(shown(menu));
    for (cButton* b : {menu->gotoMenuButton, menu->restartButton, menu->watchButton}) EXPECT_TRUE(shown(b));
    menu->HideMenu();
    run(1.f);  // the panel slides back up
    EXPECT_FALSE(shown(menu));
    for (cButton* b : {menu->gotoMenuButton, menu->restartButton, menu->watchButton}) EXPECT_FALSE(shown(b));
}

TEST_F(LifeEndedTest, PanelComesToRestAtTheCentreAboveEverything) {
    EXPECT_FLOAT_EQ(menu->showEndPos.y, 375.f);
    EXPECT_GT(menu->showBeginPos.y, 750.f);
    ASSERT_NE(menu->watchOverlay(), nullptr);
    EXPECT_FLOAT_EQ(menu->watchOverlay()->getGlobalZOrder(), cLifeEndedMenu::kOverlayGlobalZ);
    ASSERT_NE(menu->timerText->ttfLabel, nullptr);
    EXPECT_FLOAT_EQ(menu->timerText->ttfLabel->getGlobalZOrder(), cLifeEndedMenu::kTimerGlobalZ);
    livesGone(1800);
    menu->ShowMenu();
    run(1.5f);
    EXPECT_NEAR(menu->sprite->getPosition().y, 375.f, 0.01f);
    render("lifeended.png");
    // The buttons ride on the panel.
    EXPECT_EQ(menu->restartButton->getParent(), static_cast<engine::Node*>(menu->sprite));
}

// A failed load leaves no overlay, yet showing, three seconds of frames with a countdown due, and
// hiding all have to get by without the layout.
TEST_F(LifeEndedTest, MissingFileGivesAnEmptyScreenThatStillWorks) {
    cLifeEndedMenu* empty = cLifeEndedMenu::create();
    EXPECT_FALSE(empty->loadFromXML("xml/no_such_screen.xml"));
    scene->addChild(empty);
    livesGone(1800);
    empty->ShowMenu();
    run(3.f);
    EXPECT_EQ(empty->watchOverlay(), nullptr);
    empty->HideMenu();
}
