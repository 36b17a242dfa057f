/*
 * Tests the gallery menu by itself, loaded from its XML into a popup layer: the layout of pages
 * and dots, and how a swipe moves between pages. Touches go through the director's dispatcher and
 * frames are run by hand, so a swipe shifts the menu first and the page it rests on is read after
 * settle(). Menus are loaded hidden, and a test has to call ShowMenu() before swipes have an
 * effect.
 */
#include <fstream>

#include "LevelCompleteFixture.h"
#include "menus/cAdsMenu.h"
#include "widgets/cButton.h"
#include "engine/Layer.h"

namespace {

class AdsMenuTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The popup layer must exist before load(), which attaches the menu to it.
        popup = engine::Layer::create();
        scene->addChild(popup, 100);
        menu = load("xml/adsmenu.xml");
    }
    cAdsMenu* load(const std::string& path) {
        cAdsMenu* m = cAdsMenu::create();
        popup->addChild(m);
        m->loadFromXML(path);
        m->resizerect();
        // Hidden last, after the XML has created the parts that HideMenu() has to hide along with
        // the menu.
        m->HideMenu();
        return m;
    }
    engine::TouchDispatcher& touches() { return engine::Director::getInstance().getTouchDispatcher(); }
    // One finger from x = 600 moved by `dx` in steps of at most 40 units, then lifted.
    void swipe(float dx) {
        float x = 600.f;
        touches().touchDown(1, engine::Vec2(x, 400.f));
        const float target = x + dx;
        while (std::fabs(target - x) > 1e-3f) {
            // The step is limited in both directions and the last one is shortened to land on the
            // target: -200 takes five steps of 40, and 120 takes three.
            x += std::max(-40.f, std::min(40.f, target - x));
            touches().touchMove(1, engine::Vec2(x, 400.f));
            run(1.f / 60.f, 1.f / 60.f);
        }
        touches().touchUp(1, engine::Vec2(x, 400.f));
    }
    // Lets the gallery come to rest.
    void settle() { run(2.f, 1.f / 60.f); }
    float highlightX() const { return menu->highlight->getPosition().x; }
    float dotX(int i) const { return menu->dots[size_t(i)]->getPosition().x; }

    engine::Layer* popup = nullptr;
    cAdsMenu* menu = nullptr;
};

}  // namespace

TEST_F(AdsMenuTest, PagesAndDotsAreLaidOutFromThePageCount) {
    ASSERT_EQ(menu->getPageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Pages stand 650 units apart, so their centres are at 618, 1268 and 1918.
        EXPECT_FLOAT_EQ(menu->pages[size_t(i)].picture->getPosition().x, 618.f + 650.f * float(i));
        EXPECT_FLOAT_EQ(menu->pages[size_t(i)].picture->getPosition().y, 600.f);
        EXPECT_EQ(menu->pages[size_t(i)].id, i + 1);
    }
    ASSERT_EQ(menu->dots.size(), 3u);
    // The row of dots is centred on 156 with 22 between neighbours: 156 - 22, 156 and 156 + 22.
    const float xs[] = {134.f, 156.f, 178.f};
    for (int j = 0; j < 3; ++j) {
        EXPECT_FLOAT_EQ(dotX(j), xs[j]);
        EXPECT_FLOAT_EQ(menu->dots[size_t(j)]->getPosition().y, 150.f);
        EXPECT_EQ(menu->dots[size_t(j)]->getParent(), popup);
    }
    EXPECT_EQ(menu->highlight->getParent(), popup);
    EXPECT_FLOAT_EQ(menu->highlight->getGlobalZOrder(), 20.f);
    EXPECT_EQ(menu->pages[1].urlAndroid, "market://details?id=org.eggcore.batflight");
}

TEST_F(AdsMenuTest, OpensOnTheFirstPageWithTheInstallButton) {
    menu->ShowMenu();
    run(0.5f);
    EXPECT_EQ(menu->getCurrentPage(), 0);
    EXPECT_FLOAT_EQ(menu->getPosition().x, 0.f);
    EXPECT_FLOAT_EQ(highlightX(), dotX(0));
    EXPECT_TRUE(menu->highlight->fixedFrameOn && menu->highlight->fixedFrame == 1);
    EXPECT_TRUE(shown(menu->installButton));
    EXPECT_TRUE(shown(menu->homeButton));
    for (cPicture* d : menu->dots) EXPECT_TRUE(d->isVisible());
    ASSERT_NE(menu->currentPageRecord(), nullptr);
    EXPECT_EQ(menu->currentPageRecord()->id, 1);
    render("adsmenu.png");
}

// Swipes from rest on a page: where the gallery settles and which page it then shows.
struct SwipeCase {
    int startPage;
    float dx;
    int endPage;
};

class GallerySwipes : public AdsMenuTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(GallerySwipes, SpringBackOrTurnOnePage) {
    const SwipeCase c = GetParam();
    menu->ShowMenu();
    // Each swipe of -200 is 0.31 of a page and turns just one, so the start page is reached by as
    // many swipes, each settled before the next.
    for (int i = 0; i < c.startPage; ++i) {
        swipe(-200.f);
        settle();
    }
    ASSERT_EQ(menu->getCurrentPage(), c.startPage);
    swipe(c.dx);
    settle();
    EXPECT_EQ(menu->getCurrentPage(), c.endPage);
    EXPECT_FALSE(menu->moving);
    // The menu itself moves, by one page width to the left per page: page 2 rests at -1300.
    EXPECT_FLOAT_EQ(menu->getPosition().x, -650.f * float(c.endPage));
    EXPECT_FLOAT_EQ(highlightX(), dotX(c.endPage));
}

// The turning point lies between 0.12 and 0.18 of a page in both directions. A swipe of 1500 units
// is more than two page widths and still turns only one.
INSTANTIATE_TEST_SUITE_P(
    Swipes, GallerySwipes,
    ::testing::Values(SwipeCase{0, -80.f, 0},    // 0.12 of a page: springs back
                      SwipeCase{0, -120.f, 1},   // 0.18 of a page: next page
                      SwipeCase{1, 80.f, 1}, SwipeCase{1, 120.f, 0}, SwipeCase{1, -120.f, 2},
                      SwipeCase{0, 300.f, 0},    // nothing before the first page
                      SwipeCase{2, -300.f, 2},   // nothing after the last page
                      SwipeCase{0, -1500.f, 1},  // one page per swipe at most
                      SwipeCase{1, 1500.f, 0}));

TEST_F(AdsMenuTest, EdgesHoldTheGalleryWithinAFractionOfAPage) {
    menu->ShowMenu();
    touches().touchDown(1, engine::Vec2(300.f, 400.f));
    // The finger travels 300 units to the right on the first page, where there is nothing to turn
    // to.
    for (int i = 1; i <= 10; ++i) touches().touchMove(1, engine::Vec2(300.f + 30.f * float(i), 400.f));
    run(1.f / 60.f, 1.f / 60.f);
    // The offset stays under 97.5 units although the finger moved 300, yet it is above 0, so the
    // gallery gives way a little.
    EXPECT_LT(menu->offset, 0.15f * 650.f);
    EXPECT_GT(menu->offset, 0.f);
    // Held: no spring back while the finger is down.
    const float held = menu->getPosition().x;
    // Half a second of frames would show any drift; the spring back may start only after
    // touchUp().
    run(0.5f, 1.f / 60.f);
    EXPECT_FLOAT_EQ(menu->getPosition().x, held);
    touches().touchUp(1, engine::Vec2(600.f, 400.f));
    settle();
    EXPECT_FLOAT_EQ(menu->getPosition().x, 0.f);
}

TEST_F(AdsMenuTest, ShowMenuStartsOverOnTheFirstPage) {
    menu->ShowMenu();
    swipe(-200.f);
    settle();
    ASSERT_EQ(menu->getCurrentPage(), 1);
    // Highlight and dots hang in the popup layer beside the menu, so hiding it has to reach them
    // as well.
    menu->HideMenu();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->highlight->isVisible());
    for (cPicture* d : menu->dots) EXPECT_FALSE(d->isVisible());
    menu->ShowMenu();
    // Read without running a frame: ShowMenu() puts the page, position and highlight back at once,
    // with no slide from page 1.
    EXPECT_EQ(menu->getCurrentPage(), 0);
    EXPECT_FLOAT_EQ(menu->getPosition().x, 0.f);
    EXPECT_FLOAT_EQ(highlightX(), dotX(0));
}

TEST_F(AdsMenuTest, HiddenMenuIgnoresSwipes) {
    menu->ShowMenu();
    // Showing it first makes sure that hiding switches the touches off, not merely that they were
    // never on.
    menu->HideMenu();
    swipe(-200.f);
    settle();
    EXPECT_EQ(menu->getCurrentPage(), 0);
    EXPECT_FLOAT_EQ(menu->getPosition().x, 0.f);
}

TEST_F(AdsMenuTest, GalleryWithoutGamesHasNoHighlightAndNothingToInstall) {
    std::ofstream(save.path() / "adsempty.xml") << "<main><Circle><Picture Texture=\"textures/ui_ads_dot.png\" "
                                                  "Rect=\"0 0 28 28\"/></Circle><MissionsPic/></main>";
    // A second menu in the same popup; the one from SetUp() stays hidden and so takes no part in
    // the swipe.
    cAdsMenu* empty = load("xml/adsempty.xml");
    EXPECT_EQ(empty->getPageCount(), 0);
    EXPECT_TRUE(empty->dots.empty());
    EXPECT_EQ(empty->highlight, nullptr);
    empty->ShowMenu();
    // With no pages there is no neighbour to turn to: the index has to stay 0 and the current
    // record null.
    swipe(-200.f);
    settle();
    EXPECT_EQ(empty->getCurrentPage(), 0);
    EXPECT_EQ(empty->currentPageRecord(), nullptr);
    EXPECT_FALSE(shown(empty->installButton));
    empty->HideMenu();
}
