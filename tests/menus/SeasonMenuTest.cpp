/*
 * Launches the whole game and plays its season menu with taps and drags in design units, then
 * checks the widgets shown, the profile and the recorded bridge calls. A path runs from the main
 * buttons through the easy or hard course to the level icons, into a level and back. The menu's
 * viewState tells the screens apart: 1 with level icons up, 2 after the home button, 0 once a
 * level has started or while the rate question follows a launch. profile() needs root, which
 * launch() sets, so changes to the profile come after it.
 */
#include "SeasonMenuFixture.h"

namespace {

using engine::Vec2;

// Positions are floats converted through parent nodes, so they are compared within 0.01 and not
// exactly; what names the widget in a failure.
void expectAt(const Vec2& got, float x, float y, const char* what) {
    EXPECT_NEAR(got.x, x, 0.01f) << what;
    EXPECT_NEAR(got.y, y, 0.01f) << what;
}

struct ScreenCase {
    float frameW, frameH;
    int visibleWidth;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.frameW << "x" << c.frameH; }

class SeasonMenuScreens : public SeasonMenuFixture, public ::testing::WithParamInterface<ScreenCase> {};

}  // namespace

// The widgets sit where the screen's width puts them, with integer halving of odd widths.
TEST_P(SeasonMenuScreens, WidgetsFollowTheVisibleWidth) {
    const ScreenCase c = GetParam();
    launch(c.frameW, c.frameH);
    ASSERT_EQ(profile()->visibleWidth, c.visibleWidth);
    ASSERT_EQ(profile()->visibleHeight, 750);
    // The halving is done on integers before the conversion: a width of 1335 gives 667, not 667.5,
    // and the easy button then stands at 797.
    const float half = float(c.visibleWidth / 2);
    expectAt(onScreen(menu->easyButton), half + 130.f, 250.f, "easy");
    expectAt(onScreen(menu->hardButton), half - 130.f, 250.f, "hard");
    expectAt(onScreen(menu->settingButton), float(c.visibleWidth - 200), 200.f, "settings");
    expectAt(onScreen(menu->moreButton), 200.f, 200.f, "more games");
    expectAt(onScreen(menu->rateDialog), half, 400.f, "rate dialog");
    expectAt(menu->pos, half, 400.f, "menu's stored position");
    // The title slides down from above the top edge to its place under it.
    expectAt(menu->title->showBeginPos, half, 750.f + 150.f, "title start");
    expectAt(menu->title->showEndPos, half, 750.f - 125.f, "title end");
    expectAt(onScreen(menu->title), half, 625.f, "title shown");
    // The screen picture covers the whole visible width.
    EXPECT_EQ(menu->sprite->getTextureRect().size.width, float(c.visibleWidth));
    // The height equals the visible width as well, so the textured area is a square that reaches
    // beyond the 750-unit height.
    EXPECT_EQ(menu->sprite->getTextureRect().size.height, float(c.visibleWidth));
}

// The height stays 750 and the width follows the frame's ratio: 1024 by 768 gives 750 * 1024 / 768
// = 1000. 1335 is there for the odd width.
INSTANTIATE_TEST_SUITE_P(Devices, SeasonMenuScreens,
                         ::testing::Values(ScreenCase{1334, 750, 1334}, ScreenCase{1920, 1080, 1334},
                                           ScreenCase{2340, 1080, 1624}, ScreenCase{1335, 750, 1335}, ScreenCase{1024, 768, 1000}));

TEST_F(SeasonMenuFixture, LaunchShowsTheMainScreenWithTitleAfterTheMenu) {
    // The steps of launch() are written out because its 130 frames would run past the moment when
    // the title still waits.
    engine::Director::getInstance().setFrameSize(1334, 750);
    cAppDelegate::applicationDidFinishLaunching();
    root = cAppDelegate::root();
    menu = root->getSeasonMenu();
    frames(1);
    EXPECT_EQ(menu->title->showState, ShowStateWaiting);
    for (cButton* b : {menu->easyButton, menu->hardButton, menu->settingButton, menu->moreButton})
        EXPECT_TRUE(shows(b));
    EXPECT_FALSE(menu->homeButton->isVisible());
    EXPECT_FALSE(shows(menu->rateDialog));
    EXPECT_FALSE(anyIconShown());
    EXPECT_EQ(menu->getLevelMenus().size(), 2u);
    frames(60);  // the menu's fade, then half a second
    EXPECT_TRUE(shows(menu->title));
    // The menu's music plays.
    EXPECT_TRUE(menu->menuMusic.isPlaying());
    EXPECT_EQ(menu->menuMusic.file, "sounds/menu.wav");
}

// The acceptance path: a fresh start, the easy button, the first level.
TEST_F(SeasonMenuFixture, EasyThenFirstIconStartsLevelOne) {
    launch();
    tap(797, 250);
    EXPECT_EQ(menu->viewState, 1);
    EXPECT_EQ(profile()->curWorld, 1);
    EXPECT_FALSE(profile()->hardMode);
    EXPECT_TRUE(iconsShown(1));
    EXPECT_TRUE(shows(menu->homeButton));
    EXPECT_FALSE(shows(menu->easyButton));
    EXPECT_FALSE(shows(menu->title));
    EXPECT_FALSE(levelStarted());

    tap(430, 670);
    EXPECT_EQ(profile()->curWorld, 1);
    EXPECT_EQ(profile()->curLevel, 1);
    EXPECT_EQ(profile()->CountPlay, 1);
    auto ev = bridge.events();
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(ev[0], std::make_pair(std::string("kivStart"), std::string("0")));
    EXPECT_EQ(bridge.countEvent("LevelStart_1"), 1);
    EXPECT_EQ(bridge.countEvent("kivStart"), 1);
    // The menus are out of the way.
    EXPECT_EQ(menu->viewState, 0);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(anyIconShown());
    EXPECT_FALSE(shows(menu->homeButton));
}

TEST_F(SeasonMenuFixture, HardCourseShowsWorldTwoWithTheHardLook) {
    launch();
    tap(537, 250);
    EXPECT_TRUE(profile()->hardMode);
    EXPECT_EQ(profile()->curWorld, 2);
    EXPECT_EQ(menu->viewState, 1);
    ASSERT_TRUE(iconsShown(2));
    EXPECT_FALSE(iconsShown(1));
    cLevelMenu* hard = menu->getLevelMenu(2);
    // Comparing textures with the template shows which look an icon got without judging its
    // pixels.
    for (const auto& r : hard->getIcons())
        EXPECT_EQ(r->icon->sprite->getTexture(), hard->getHardIconTemplate()->sprite->getTexture());
    tap(430, 670);
    EXPECT_EQ(profile()->curWorld, 2);
    EXPECT_EQ(profile()->curLevel, 1);
    EXPECT_EQ(bridge.countEvent("LevelStart_2_1"), 1);
}

TEST_F(SeasonMenuFixture, EasyCourseUsesTheOrdinaryLookAfterTheHardOne) {
    launch();
    // Going through the hard course first would leave hardMode set and its look in use if the easy
    // button failed to reset them.
    tap(537, 250);   // hard
    tap(80, 670);    // home
    tap(797, 250);   // easy
    EXPECT_FALSE(profile()->hardMode);
    cLevelMenu* easy = menu->getLevelMenu(1);
    ASSERT_FALSE(easy->getIcons().empty());
    for (const auto& r : easy->getIcons())
        EXPECT_EQ(r->icon->sprite->getTexture(), easy->getIconTemplate()->sprite->getTexture());
}

TEST_F(SeasonMenuFixture, HomeReturnsToTheMainButtonsOnlyFromALevelMenu) {
    launch();
    tap(797, 250);
    ASSERT_EQ(menu->viewState, 1);
    tap(80, 670);
    EXPECT_EQ(menu->viewState, 2);
    EXPECT_FALSE(anyIconShown());
    EXPECT_FALSE(shows(menu->homeButton));
    for (cButton* b : {menu->easyButton, menu->hardButton, menu->settingButton, menu->moreButton})
        EXPECT_TRUE(shows(b));
    EXPECT_TRUE(shows(menu->title));
    // Outside a level menu the home click changes nothing.
    cSeasonMenu::ClickBack(PictureClickUp, menu->homeButton, nullptr, nullptr);
    EXPECT_EQ(menu->viewState, 2);
    EXPECT_TRUE(shows(menu->easyButton));
    // State 0 is tried too; the calls go straight to the handler because the home button is hidden
    // here.
    menu->viewState = 0;
    cSeasonMenu::ClickBack(PictureClickUp, menu->homeButton, nullptr, nullptr);
    EXPECT_EQ(menu->viewState, 0);
    EXPECT_TRUE(shows(menu->easyButton));
}

// --- the rate question ---

namespace {

struct RateCase {
    int countPlay;
    int showRate;
    bool asks;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << "CountPlay " << c.countPlay << ", ShowRate " << c.showRate;
}

class SeasonMenuRate : public SeasonMenuFixture, public ::testing::WithParamInterface<RateCase> {};

}  // namespace

TEST_P(SeasonMenuRate, EasyButtonAsksOnlyWhenDue) {
    launch();
    profile()->CountPlay = GetParam().countPlay;
    profile()->ShowRate = GetParam().showRate;
    tap(797, 250);
    EXPECT_EQ(shows(menu->rateDialog), GetParam().asks);
    EXPECT_EQ(menu->viewState, GetParam().asks ? 0 : 1);
    EXPECT_EQ(iconsShown(1), !GetParam().asks);
}

// The question is due from the second play on while ShowRate is 0: counts of 0 and 1 do not ask, 2
// and 7 do, and ShowRate 1 silences even a count of 9.
INSTANTIATE_TEST_SUITE_P(Counts, SeasonMenuRate,
                         ::testing::Values(RateCase{0, 0, false}, RateCase{1, 0, false}, RateCase{2, 0, true},
                                           RateCase{7, 0, true}, RateCase{2, 1, false}, RateCase{9, 1, false}));

TEST_F(SeasonMenuFixture, RateQuestionComesAfterTheSecondPlay) {
    launch();
    // In the second round CountPlay is 1 when the easy button is tapped, so the icons still open;
    // the tap after the loop is the first with a count of 2.
    for (int play = 1; play <= 2; ++play) {
        tap(797, 250);
        ASSERT_EQ(menu->viewState, 1) << "play " << play;
        tap(430, 670);
        ASSERT_EQ(profile()->CountPlay, play);
        root->setGameStatus(3);  // back from the level
        frames(30);
        ASSERT_TRUE(iconsShown(1));
        tap(80, 670);  // home
    }
    tap(797, 250);
    EXPECT_TRUE(shows(menu->rateDialog));
    EXPECT_TRUE(shows(menu->laterButton));
    EXPECT_TRUE(shows(menu->rateButton));
    EXPECT_FALSE(anyIconShown());
}

TEST_F(SeasonMenuFixture, RateDialogDisablesTheMainButtons) {
    launch();
    profile()->CountPlay = 2;
    tap(797, 250);
    ASSERT_TRUE(shows(menu->rateDialog));
    for (cButton* b : {menu->easyButton, menu->hardButton, menu->settingButton, menu->moreButton})
        EXPECT_TRUE(b->inactive);
    // The hard button lies under the dialog's edge; it must not react.
    tap(537, 250);
    EXPECT_FALSE(profile()->hardMode);
    EXPECT_EQ(menu->viewState, 0);
}

TEST_F(SeasonMenuFixture, LaterPostponesTheQuestionUntilTheGameRestarts) {
    launch();
    profile()->CountPlay = 2;
    // Saved so that the count of 2 is still there after relaunch(), which starts the game anew;
    // otherwise the question might not come back.
    profile()->saveProgress();
    tap(797, 250);
    ASSERT_TRUE(shows(menu->rateDialog));
    const Vec2 later = onScreen(menu->laterButton);
    tap(later.x, later.y);
    EXPECT_TRUE(menu->ratePostponed);
    EXPECT_FALSE(shows(menu->rateDialog));
    EXPECT_FALSE(shows(menu->laterButton));
    for (cButton* b : {menu->easyButton, menu->hardButton, menu->settingButton, menu->moreButton})
        EXPECT_FALSE(b->inactive);
    // Later marks the menu, not the profile: ShowRate stays 0, which is why the restart below
    // brings the question back.
    EXPECT_EQ(profile()->ShowRate, 0);

    tap(797, 250);
    EXPECT_FALSE(shows(menu->rateDialog));
    EXPECT_TRUE(iconsShown(1));

    relaunch();
    EXPECT_FALSE(menu->ratePostponed);
    tap(797, 250);
    EXPECT_TRUE(shows(menu->rateDialog));
}

TEST_F(SeasonMenuFixture, RateOpensTheRatingPageAndIsNeverAskedAgain) {
    launch();
    profile()->CountPlay = 2;
    tap(797, 250);
    ASSERT_TRUE(shows(menu->rateDialog));
    const Vec2 rate = onScreen(menu->rateButton);
    tap(rate.x, rate.y);
    int rateCalls = 0;
    for (const auto& c : bridge.calls) rateCalls += c.method == "RateIt";
    EXPECT_EQ(rateCalls, 1);
    // The test saves nothing itself, so the 1 still found after relaunch() shows that the game
    // wrote the answer.
    EXPECT_EQ(profile()->ShowRate, 1);
    EXPECT_FALSE(shows(menu->rateDialog));

    tap(797, 250);
    EXPECT_TRUE(iconsShown(1));

    relaunch();  // the answer was saved
    EXPECT_EQ(profile()->ShowRate, 1);
    tap(797, 250);
    EXPECT_FALSE(shows(menu->rateDialog));
    EXPECT_TRUE(iconsShown(1));
}

TEST_F(SeasonMenuFixture, EasyClearsHardModeEvenWhenTheQuestionComes) {
    launch();
    // Set by hand so that the false below has to come from the easy button, which clears the flag
    // even when it goes on to ask.
    profile()->hardMode = true;
    profile()->CountPlay = 3;
    tap(797, 250);
    ASSERT_TRUE(shows(menu->rateDialog));
    EXPECT_FALSE(profile()->hardMode);
}

TEST_F(SeasonMenuFixture, HardSetsHardModeOnlyWhenItOpensTheLevelMenu) {
    launch();
    profile()->CountPlay = 3;
    tap(537, 250);
    ASSERT_TRUE(shows(menu->rateDialog));
    EXPECT_FALSE(profile()->hardMode);
    // The hard button has to change the mode and the world together with opening the level menu;
    // here the question came first, so both wait for the second tap.
    EXPECT_NE(profile()->curWorld, 2);
    const Vec2 later = onScreen(menu->laterButton);
    tap(later.x, later.y);
    tap(537, 250);
    EXPECT_TRUE(profile()->hardMode);
    EXPECT_EQ(profile()->curWorld, 2);
}

// --- drags ---

namespace {

struct DragCase {
    const char* name;
    std::vector<Vec2> path;
    bool starts;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class SeasonMenuDrag : public SeasonMenuFixture, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

TEST_P(SeasonMenuDrag, OnlyShortMovesClickTheIcon) {
    launch();
    tap(797, 250);
    ASSERT_TRUE(iconsShown(1));
    drag(GetParam().path);
    EXPECT_EQ(levelStarted(), GetParam().starts);
    EXPECT_EQ(menu->viewState, GetParam().starts ? 0 : 1);
    EXPECT_EQ(profile()->CountPlay, GetParam().starts ? 1 : 0);
    if (!GetParam().starts) {
        // Nothing moved: the icons stay in their slots.
        EXPECT_TRUE(iconsShown(1));
        EXPECT_EQ(onScreen(menu->getLevelMenu(1)->findIcon(1)->icon), Vec2(430, 670));
    }
}

// The steps add up along the path, with a limit of 5: 2 + 3 = 5 still clicks, 3 + 2.2 = 5.2 does
// not. Going 20 out and 20 back counts 40, although the finger ends where it began.
INSTANTIATE_TEST_SUITE_P(
    Paths, SeasonMenuDrag,
    ::testing::Values(
        DragCase{"still", {{430, 670}, {430, 670}}, true},
        DragCase{"five units", {{430, 670}, {432, 671}, {435, 672}}, true},
        // Each step counts its larger component: a 5 by 5 step is 5, not 7.07.
        DragCase{"diagonal five", {{428, 668}, {433, 673}}, true},
        DragCase{"five point two", {{430, 670}, {433, 670}, {435.2f, 670}}, false},
        DragCase{"out and back", {{430, 670}, {450, 670}, {430, 670}}, false},
        DragCase{"from another slot", {{585, 670}, {500, 670}, {430, 670}}, false},
        DragCase{"from the background", {{660, 560}, {540, 640}, {440, 660}}, false}),
    [](const ::testing::TestParamInfo<DragCase>& i) {
        // GoogleTest allows only letters, digits and underscores in parameter names, so "out and
        // back" becomes out_and_back.
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(SeasonMenuFixture, ADragDoesNotLeaveTheNextTapCountedAsDrag) {
    launch();
    tap(797, 250);
    // This drag measures 70 + 70 = 140 units; the distance has to start at zero with the next
    // touch, or the tap would be refused as well.
    drag({{430, 670}, {470, 600}, {430, 670}});
    ASSERT_FALSE(levelStarted());
    tap(430, 670);
    EXPECT_TRUE(levelStarted());
    EXPECT_EQ(profile()->curLevel, 1);
}

TEST_F(SeasonMenuFixture, ClosedIconStartsNothing) {
    launch();
    tap(797, 250);
    tap(585, 670);  // level 2, closed on a fresh profile
    EXPECT_FALSE(levelStarted());
    EXPECT_EQ(menu->viewState, 1);
    EXPECT_EQ(profile()->CountPlay, 0);
    // Called directly, a closed record is refused too.
    const sLevelIcon* closed = menu->getLevelMenu(1)->findIcon(2);
    ASSERT_NE(closed, nullptr);
    ASSERT_FALSE(closed->open);
    // The handler gets the record through the icon's user data, which takes a non-const pointer,
    // hence the cast. The record's open flag is what has to refuse the start.
    closed->icon->setUserData(const_cast<sLevelIcon*>(closed));
    cSeasonMenu::ClickStartLevel(PictureClickUp, closed->icon, nullptr, nullptr);
    EXPECT_FALSE(levelStarted());
}

// --- back from a level ---

TEST_F(SeasonMenuFixture, MenusStatusShowsTheCurrentWorldsIconsWithNewProgress) {
    launch();
    tap(797, 250);
    tap(430, 670);
    ASSERT_TRUE(levelStarted());
    // Changes the progress tree behind the existing icons, so the checks below pass only if the
    // returning menu takes the open flags from it again.
    openLevels(1, 3);  // as a won level would
    root->setGameStatus(3);
    frames(30);
    EXPECT_EQ(root->getGameStatus(), Menus);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->viewState, 1);
    EXPECT_TRUE(iconsShown(1));
    EXPECT_TRUE(shows(menu->homeButton));
    EXPECT_FALSE(shows(menu->easyButton));
    EXPECT_FALSE(shows(menu->title));
    cLevelMenu* m = menu->getLevelMenu(1);
    EXPECT_TRUE(m->findIcon(3)->open);
    EXPECT_FALSE(m->findIcon(4)->open);
    // The new level plays from its icon.
    tap(740, 670);
    // The slots stand 155 units apart, at 430, 585 and 740, so the tap landed on level 3.
    EXPECT_EQ(profile()->curLevel, 3);
    EXPECT_EQ(bridge.countEvent("LevelStart_3"), 1);
}

TEST_F(SeasonMenuFixture, LeavingTheBoardShowsTheMenusOnTheNextFrame) {
    launch();
    profile()->curWorld = 2;
    menu->HideMenu();
    root->setGameStatus(2);
    EXPECT_FALSE(menu->isVisible());
    // Asked between frames, as a click is: that frame still shows the level, the next one the menus.
    frames(1);
    EXPECT_EQ(root->getGameStatus(), LeaveBoard);
    EXPECT_FALSE(menu->isVisible());
    frames(1);
    EXPECT_EQ(root->getGameStatus(), Menus);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->viewState, 1);
    // Icons may still be on their way in, so none at all is accepted here; once one shows, world
    // 2's have to be complete.
    EXPECT_FALSE(anyIconShown() && !iconsShown(2));
    frames(30);
    EXPECT_TRUE(iconsShown(2));
}

TEST_F(SeasonMenuFixture, TouchesAreNotMeasuredWhileTheMenuIsHidden) {
    launch();
    tap(797, 250);
    // Cleared by hand so that a value left from earlier touches cannot be mistaken for one
    // measured while hidden; the drag below would add 100.
    menu->dragDistance = 0.f;
    menu->HideMenu();
    frames(1);
    drag({{300, 300}, {400, 300}});
    EXPECT_EQ(menu->dragDistance, 0.f);
}

TEST_F(SeasonMenuFixture, ShuttingDownWhileTheTitleWaitsReleasesTheMenu) {
    engine::Director::getInstance().setFrameSize(1334, 750);
    cAppDelegate::applicationDidFinishLaunching();
    // Two frames are few enough that the title is still waiting, which is the state the shutdown
    // has to cope with: a pending title must not keep the menu alive.
    frames(2);
    ASSERT_NE(cSeasonMenu::instance(), nullptr);
    ASSERT_EQ(cSeasonMenu::instance()->title->showState, ShowStateWaiting);
    cAppDelegate::shutdown();
    EXPECT_EQ(cSeasonMenu::instance(), nullptr);
}

TEST_F(SeasonMenuFixture, StartingALevelWithoutTheMenusPutsThemAway) {
    launch();
    cAppDelegate::startLevel(1, 1);
    frames(30);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->viewState, 0);
    // The main buttons under the board no longer react.
    tap(797, 250);
    // The tap is at the easy button's place and would have opened world 1's icons if the button
    // still reacted.
    EXPECT_FALSE(anyIconShown());
    EXPECT_EQ(menu->viewState, 0);
    // Leaving the level shows the menus of the level's world.
    root->setGameStatus(2);
    frames(30);
    EXPECT_TRUE(iconsShown(1));
}
