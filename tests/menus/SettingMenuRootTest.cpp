/*
 * Drives the settings menu inside the launched game rather than on its own. Each test calls
 * launch(), opens the menu through the root's static click handler or the season screen's button,
 * and steps frames with run() between an action and the checks on visibility. One test also shuts
 * the game down and launches it again to see that the switches were saved.
 */
#include "LevelCompleteRootFixture.h"
#include "widgets/cButton.h"
#include "menus/cSeasonMenu.h"
#include "menus/cSettingMenu.h"

namespace {
class SettingMenuRootTest : public RootScreenFixture {};
}  // namespace

TEST_F(SettingMenuRootTest, OpenedAndClosedByTheRootsHandlers) {
    launch();
    cSettingMenu* m = root->getSettingMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getParent(), root->getPopupLayer());
    // The home button hangs on the top layer while the menu hangs on the popup layer, so hiding
    // one does not hide the other and both are checked at each stage.
    EXPECT_EQ(m->homeButton->getParent(), root->getTopLayer());
    // Closed at start: nothing of it covers the season screen.
    run(0.5f);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->homeButton->isVisible());
    cGameRoot::clickToSettingMenu(PictureClickUp, nullptr, nullptr, nullptr);
    run(0.5f);
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->homeButton->isVisible());
    tap(m->homeButton);
    run(0.5f);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->homeButton->isVisible());
}

TEST_F(SettingMenuRootTest, SwitchesSurviveARestartOfTheGame) {
    launch();
    // Taking the starting values from the profile keeps the test independent of the defaults;
    // after one tap per switch the opposite values are expected.
    const bool sound = profile->isSoundPlayEnable(), music = profile->isMusicPlayEnable();
    const bool vibration = profile->isVibrationEnable(), leftRight = profile->isLeftRightEnable();
    cGameRoot::clickToSettingMenu(PictureClickUp, nullptr, nullptr, nullptr);
    run(0.5f);
    cSettingMenu* m = root->getSettingMenu();
    for (cPicture* p : {m->soundSwitch, m->musicSwitch, m->vibrationSwitch, m->leftRightSwitch}) tap(p);
    run(0.2f);

    cAppDelegate::shutdown();
    launch();
    EXPECT_EQ(profile->isSoundPlayEnable(), !sound);
    EXPECT_EQ(profile->isMusicPlayEnable(), !music);
    EXPECT_EQ(profile->isVibrationEnable(), !vibration);
    EXPECT_EQ(profile->isLeftRightEnable(), !leftRight);
    cGameRoot::clickToSettingMenu(PictureClickUp, nullptr, nullptr, nullptr);
    // The menu is fetched again because the pointer above belongs to the game that was shut down.
    m = root->getSettingMenu();
    const std::pair<cPicture*, bool> rows[] = {{m->soundSwitch, !sound},
                                               {m->musicSwitch, !music},
                                               {m->vibrationSwitch, !vibration},
                                               {m->leftRightSwitch, !leftRight}};
    for (const auto& r : rows) EXPECT_EQ(r.first->fixedFrame == 1, r.second);
}

TEST_F(SettingMenuRootTest, TheSeasonScreensButtonOpensItAndHomeGoesBack) {
    launch();
    run(1.f);
    cSeasonMenu* season = root->getSeasonMenu();
    ASSERT_TRUE(season->settingButton->isVisible());
    tap(season->settingButton);
    run(0.5f);
    cSettingMenu* m = root->getSettingMenu();
    EXPECT_TRUE(m->isVisible());
    // Opening the settings takes the season screen's buttons away, and going home has to bring the
    // same two back.
    EXPECT_FALSE(season->settingButton->isVisible());
    EXPECT_FALSE(season->easyButton->isVisible());
    tap(m->homeButton);
    run(0.5f);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(season->settingButton->isVisible());
    EXPECT_TRUE(season->easyButton->isVisible());
}
