/*
 * Drives the gallery of other games inside the whole game root: which layers its parts hang in,
 * what the install button asks of the platform bridge, and how the gallery is opened and closed.
 * It opens through the root's click callback or the season screen's button, and the home button
 * leads back. After each such step the tests run frames before looking at the result.
 */
#include "LevelCompleteRootFixture.h"
#include "menus/cAdsMenu.h"
#include "widgets/cButton.h"
#include "menus/cSeasonMenu.h"

namespace {
class AdsMenuRootTest : public RootScreenFixture {
protected:
    // Moves left in steps of at most 30 units with a frame after each, so 200 units take six full
    // steps and one of 20. The two seconds afterwards let the gallery come to rest.
    void swipeLeft(float dx) {
        auto& t = engine::Director::getInstance().getTouchDispatcher();
        t.touchDown(3, engine::Vec2(900.f, 600.f));
        for (float x = 900.f; x > 900.f - dx + 1e-3f;) {
            x -= std::min(30.f, x - (900.f - dx));
            t.touchMove(3, engine::Vec2(x, 600.f));
            frame();
        }
        t.touchUp(3, engine::Vec2(900.f - dx, 600.f));
        run(2.f, 1.f / 60.f);
    }
};
}  // namespace

TEST_F(AdsMenuRootTest, LaidOutInThePopupAndTopLayers) {
    launch();
    cAdsMenu* m = root->getAdsMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getParent(), root->getPopupLayer());
    EXPECT_EQ(m->homeButton->getParent(), root->getTopLayer());
    EXPECT_EQ(m->installButton->getParent(), root->getPopupLayer());
    ASSERT_EQ(m->dots.size(), 3u);
    for (cPicture* d : m->dots) EXPECT_EQ(d->getParent(), root->getPopupLayer());
    EXPECT_FALSE(m->isVisible());
    // The button is not a child of the menu, so its visibility is checked separately.
    EXPECT_FALSE(m->homeButton->isVisible());
}

TEST_F(AdsMenuRootTest, InstallOpensTheCurrentGamesStorePage) {
    launchAndStart();
    cGameRoot::clickToMoreGames(PictureClickUp, nullptr, nullptr, nullptr);
    run(0.5f);
    cAdsMenu* m = root->getAdsMenu();
    ASSERT_TRUE(m->isVisible());
    swipeLeft(200.f);
    ASSERT_EQ(m->getCurrentPage(), 1);
    // Clears what starting and swiping recorded, so that only the tap's calls are counted.
    bridge.calls.clear();
    tap(m->installButton);
    auto opens = callsOf("OpenAppStore");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].args.at(0), "market://details?id=org.eggcore.batflight");
    EXPECT_EQ(bridge.countEvent("kivAds_game_1"), 1);
    // The event carries the page index, counted from 0.
    EXPECT_EQ(bridge.events().back().second, "1");
}

TEST_F(AdsMenuRootTest, HomeClosesTheGallery) {
    launch();
    cGameRoot::clickToMoreGames(PictureClickUp, nullptr, nullptr, nullptr);
    run(0.5f);
    cAdsMenu* m = root->getAdsMenu();
    tap(m->homeButton);
    run(0.5f);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->installButton->isVisible());
}

TEST_F(AdsMenuRootTest, TheSeasonScreensButtonOpensItAndHomeGoesBack) {
    launch();
    run(1.f);
    cSeasonMenu* season = root->getSeasonMenu();
    ASSERT_TRUE(season->moreButton->isVisible());
    tap(season->moreButton);
    run(0.5f);
    cAdsMenu* m = root->getAdsMenu();
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->getCurrentPage(), 0);
    EXPECT_FALSE(season->moreButton->isVisible());
    tap(m->homeButton);
    run(0.5f);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(season->moreButton->isVisible());
}
