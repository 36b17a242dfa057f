/*
 * Tests the end-of-level screen by itself, loaded from its content file into a plain scene without
 * the game root. The fixture leaves the screen hidden, so a test first sets the profile fields it
 * cares about, then calls ShowMenu and steps frames. Delayed parts are checked just before and
 * just after their time. Results are read from the menu's own pieces, the profile, the bridge's
 * recorded calls and, for the drawing, pixels of a rendered frame.
 */
#include "LevelCompleteFixture.h"
#include "widgets/cAnimateClip.h"
#include "widgets/cButton.h"
#include "menus/cLevelCompleteMenu.h"
#include "widgets/cText.h"

namespace {

// Adds a loaded, hidden menu to the base scene. Tests that expect the next button rely on level 5
// not being the last one of world 1.
class LevelCompleteTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        menu = cLevelCompleteMenu::create();
        ASSERT_TRUE(menu->loadFromXML("xml/levelcomplete.xml"));
        menu->HideMenu();
        scene->addChild(menu);
        profile->curWorld = 1;
        profile->curLevel = 5;
    }
    // The last level of world 1 in the profile's progress tree.
    int lastLevelOfWorldOne() {
        // Counts up until a number has no record, so levels must be numbered without gaps. With
        // records 1 to 12 it asks for 13, finds none and returns 12.
        int level = 1;
        while (profile->getLevelRecord(1, level + 1)) ++level;
        return level;
    }
    cLevelCompleteMenu* menu = nullptr;
};

// The mover callback is a free function with no test object to write to, so its tally is kept in
// globals, which a test must zero before counting.
int g_moved = 0;
float g_movedTime = 0.f;
void countMove(float dt) {
    ++g_moved;
    g_movedTime += dt;
}

}  // namespace

struct TimeCase {
    int seconds;
    const char* text;
};

class LevelTimeText : public LevelCompleteTest, public ::testing::WithParamInterface<TimeCase> {};

// ShowMenu writes the same string to the screen and to the profile, where the share text later
// finds it; the static formatter has to agree with both.
TEST_P(LevelTimeText, ShownAndKeptForSharing) {
    profile->levelTime = GetParam().seconds;
    menu->ShowMenu();
    ASSERT_NE(menu->timeText->text, nullptr);
    EXPECT_EQ(menu->timeText->text->getText(), GetParam().text);
    EXPECT_EQ(profile->levelTimeText, GetParam().text);
    EXPECT_EQ(cLevelCompleteMenu::formatLevelTime(GetParam().seconds), GetParam().text);
}

// The cases sit around the points where the format changes: minutes are written even when 0, while
// hours appear only from 3600 s. For example 3725 = 1 * 3600 + 2 * 60 + 5. Numbers are not padded
// with zeros.
INSTANTIATE_TEST_SUITE_P(Times, LevelTimeText,
                         ::testing::Values(TimeCase{75, " 1 min 15 sec"}, TimeCase{59, " 0 min 59 sec"},
                                           TimeCase{0, " 0 min 0 sec"}, TimeCase{3599, " 59 min 59 sec"},
                                           TimeCase{3600, " 1 h 0 min 0 sec"}, TimeCase{3725, " 1 h 2 min 5 sec"},
                                           TimeCase{36061, " 10 h 1 min 1 sec"}));

TEST_F(LevelCompleteTest, ResultLinesShowLevelAttemptsAndDeaths) {
    profile->curLevel = 7;
    profile->levelDeaths = 3;
    profile->levelCountPlay = 12;
    menu->ShowMenu();
    EXPECT_EQ(menu->levelText->text->getText(), "LEVEL 7");
    EXPECT_EQ(menu->deathsText->text->getText(), "deaths: 3");
    EXPECT_EQ(menu->attemptsText->text->getText(), "attempts: 12");
}

// The positions are there after loading, without ShowMenu. Next and stay share one place, which
// works because a level shows one or the other. The win picture sits at the middle of the 1334 by
// 750 design area.
TEST_F(LevelCompleteTest, ResultLinesSitWhereTheScreenPutsThem) {
    struct {
        cPicture* line;
        float x, y;
    } lines[] = {{menu->levelText, 250, 550}, {menu->timeText, 60, 450}, {menu->attemptsText, 60, 400},
                 {menu->deathsText, 60, 350}, {menu->shareButton, 200, 200}, {menu->nextButton, 1134, 200},
                 {menu->stayPicture, 1134, 200}, {menu->winPicture, 667, 375}};
    for (const auto& l : lines) {
        EXPECT_FLOAT_EQ(l.line->getPosition().x, l.x);
        EXPECT_FLOAT_EQ(l.line->getPosition().y, l.y);
    }
}

TEST_F(LevelCompleteTest, InterstitialIsAskedForOnceAboutThreeSecondsAfterShowing) {
    bridge.interstitialReady = true;
    // Waiting for the provider first keeps the consent poll's delay out of the three seconds
    // measured below.
    waitForProvider();
    menu->ShowMenu();
    run(2.8f);
    EXPECT_EQ(bridge.count("showInterstitial"), 0);
    run(0.4f);
    EXPECT_EQ(bridge.count("showInterstitial"), 1);
    EXPECT_EQ(bridge.countEvent("kivadsShowInterstition"), 1);
    run(10.f);
    EXPECT_EQ(bridge.count("showInterstitial"), 1);

    // Showing the screen again arms it again.
    menu->HideMenu();
    run(1.f);
    menu->ShowMenu();
    run(3.2f);
    EXPECT_EQ(bridge.count("showInterstitial"), 2);
    EXPECT_EQ(bridge.countEvent("kivadsShowInterstition"), 2);
}

TEST_F(LevelCompleteTest, NoInterstitialWhileHidden) {
    bridge.interstitialReady = true;
    waitForProvider();
    menu->ShowMenu();
    run(1.f);
    // Hidden after 1 s, with the three second mark falling inside the 5 s that follow: a countdown
    // left running would show up as a call.
    menu->HideMenu();
    run(5.f);
    EXPECT_EQ(bridge.count("showInterstitial"), 0);
}

TEST_F(LevelCompleteTest, NextAndHomeButtonsFollowTheScreen) {
    menu->ShowMenu();
    EXPECT_TRUE(shown(menu->shareButton));
    // The delays count from the end of the screen's own show (under half a second).
    run(4.f);
    // Neither button is out at 4 s, only next at 5 s, and both at 6 s, so next always leads home.
    EXPECT_FALSE(shown(menu->nextButton));
    EXPECT_FALSE(shown(menu->homeButton));
    run(1.f);
    EXPECT_TRUE(shown(menu->nextButton));
    EXPECT_FALSE(shown(menu->homeButton));
    run(1.f);
    EXPECT_TRUE(shown(menu->homeButton));
    EXPECT_FALSE(shown(menu->winPicture));
    EXPECT_FALSE(shown(menu->stayPicture));
}

TEST_F(LevelCompleteTest, ClipPlaysFromTheSkullStepAtTheCentre) {
    menu->ShowMenu();
    ASSERT_TRUE(menu->clip->getStepCount() > 1);
    EXPECT_TRUE(menu->clip->isVisible());
    EXPECT_TRUE(menu->clip->playing);
    // currentStep is an index into the scenario; comparing the step's name keeps the test valid if
    // steps are added before it.
    EXPECT_EQ(menu->clip->scenario.steps[size_t(menu->clip->currentStep)].name, "skull_show");
    EXPECT_EQ(menu->clip->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(menu->clip->getPosition().x, 667.f);
    EXPECT_FLOAT_EQ(menu->clip->getPosition().y, 375.f);
    EXPECT_TRUE(shown(menu->clip->getPictureByName("skull")));
    // It stays on screen after its steps have run.
    run(4.f);
    EXPECT_TRUE(menu->clip->isVisible());
}

TEST_F(LevelCompleteTest, LastLevelOfAWorldShowsWinAndStayInsteadOfNext) {
    profile->curLevel = lastLevelOfWorldOne();
    // Confirms that the profile agrees this is the last level, so a wrong level number fails here
    // and not in the picture checks.
    ASSERT_TRUE(profile->isEndWorld());
    menu->ShowMenu();
    // Looks after every second, not just at the end, to catch a next button that comes up and goes
    // away again. Eight seconds is well past its usual time.
    for (int i = 0; i < 8; ++i) {
        run(1.f);
        EXPECT_FALSE(shown(menu->nextButton)) << "after " << i + 1 << " s";
    }
    EXPECT_TRUE(shown(menu->winPicture));
    EXPECT_TRUE(shown(menu->stayPicture));
    EXPECT_TRUE(shown(menu->homeButton));
    EXPECT_FALSE(menu->clip->isVisible());
    EXPECT_FALSE(menu->clip->playing);
    engine::Frame f = render("levelcomplete_world.png");
    // The trophy's gold at the centre, the stay badge's purple where the next button would be.
    const engine::Color4B gold = pixelAt(f, 667, 425), stay = pixelAt(f, 1134, 200);
    // Loose bounds on the channels describe the colour without tying the test to exact pixel
    // values: gold is strong in red and green and weak in blue, purple has clearly more blue than
    // green.
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 150);
    EXPECT_LT(gold.b, 120);
    EXPECT_GT(stay.b, stay.g + 40);
}

TEST_F(LevelCompleteTest, HideMenuHidesEveryPart) {
    // The last level is used so that the win and stay pictures have been up before they are
    // hidden; 6 s also brings out the home button.
    profile->curLevel = lastLevelOfWorldOne();
    menu->ShowMenu();
    run(6.f);
    menu->HideMenu();
    run(1.f);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (cPicture* p : {static_cast<cPicture*>(menu), menu->nextButton, menu->shareButton,
                        static_cast<cPicture*>(menu->homeButton), menu->winPicture, menu->stayPicture})
        EXPECT_FALSE(shown(p));
    EXPECT_FALSE(menu->clip->isVisible());
}

TEST_F(LevelCompleteTest, HidingBeforeTheDelaysKeepsNextAndHomeHidden) {
    menu->ShowMenu();
    run(1.f);
    menu->HideMenu();
    // Runs past both delays as counted from the show, so a pending appearance that outlived
    // HideMenu would be seen.
    run(6.f);
    EXPECT_FALSE(shown(menu->nextButton));
    EXPECT_FALSE(shown(menu->homeButton));
}

TEST_F(LevelCompleteTest, SceneryDriftsOnlyWhileTheScreenIsUp) {
    g_moved = 0;
    g_movedTime = 0.f;
    menu->setBackgroundMover(&countMove);
    run(1.f);  // the hide begun at loading runs out
    // Zeroed again because the mover may have run during the hide that has just finished.
    g_moved = 0;
    g_movedTime = 0.f;
    run(1.f);
    EXPECT_EQ(g_moved, 0);
    menu->ShowMenu();
    run(1.f);
    // One second in frames of 0.1 s is ten calls. The tolerance on the summed time absorbs the
    // rounding of adding 0.1 ten times.
    EXPECT_EQ(g_moved, 10);
    EXPECT_NEAR(g_movedTime, 1.f, 1e-4);
}

TEST_F(LevelCompleteTest, MissingFileGivesAnEmptyScreenThatStillWorks) {
    cLevelCompleteMenu* empty = cLevelCompleteMenu::create();
    // A failed load returns false but leaves an object that can still be shown, stepped and
    // hidden. The time text is stored in the profile even with no line to display it.
    EXPECT_FALSE(empty->loadFromXML("xml/no_such_screen.xml"));
    scene->addChild(empty);
    profile->levelTime = 75;
    empty->ShowMenu();
    run(4.f);
    empty->HideMenu();
    EXPECT_EQ(profile->levelTimeText, " 1 min 15 sec");
}

TEST_F(LevelCompleteTest, ButtonsDrawWhereTheyArePlaced) {
    menu->ShowMenu();
    run(6.f);
    engine::Frame f = render("levelcomplete.png");
    // Share (orange) at (200, 200), next (green) at (1134, 200), home (blue) at (667, 160).
    engine::Color4B share = pixelAt(f, 155, 195), next = pixelAt(f, 1089, 195), home = pixelAt(f, 622, 155);
    // Each sample lies 45 left of and 5 below the button's position, and channels are compared
    // with each other instead of with fixed colours.
    EXPECT_GT(share.r, share.b + 60);
    EXPECT_GT(next.g, next.r + 40);
    EXPECT_GT(home.b, home.r + 60);
}
