/*
 * Tests the level menus, the grids of level icons that belong to the worlds of the season menu.
 * Slot positions are checked as plain arithmetic; the other tests launch the game, change the
 * profile's progress tree and compare the icons with it. Progress has to be changed before the
 * menu is shown, because showing is what rebuilds the icons. The tap at (797, 250) that many tests
 * make opens the icons of world 1. The last tests feed in unusual data: a missing file, an absent
 * or empty world, a gap between worlds and far too many levels.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SeasonMenuFixture.h"
#include "widgets/cText.h"

namespace {

using engine::Vec2;

struct SlotCase {
    int index;
    float x, y;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside
// SlotCase; failures then name the slot instead of dumping bytes.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << "slot " << c.index; }

class LevelMenuLayout : public ::testing::TestWithParam<SlotCase> {};

}  // namespace

// Four columns by four rows, left to right, top to bottom, then the page to the right.
TEST_P(LevelMenuLayout, SlotPosition) {
    const SlotCase c = GetParam();
    // Indices start at 0. Index 10 is row 10 / 4 = 2 and column 10 % 4 = 2, so x = 430 + 2 * 155 =
    // 740 and y = 670 - 2 * 175 = 320. Index 16 starts the second page, 750 further right: 430 +
    // 750 = 1180.
    EXPECT_EQ(cLevelMenu::iconPosition(c.index), Vec2(c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(Slots, LevelMenuLayout,
                         ::testing::Values(SlotCase{0, 430, 670}, SlotCase{1, 585, 670}, SlotCase{3, 895, 670},
                                           SlotCase{4, 430, 495}, SlotCase{10, 740, 320},
                                           SlotCase{15, 895, 145}, SlotCase{16, 1180, 670},
                                           SlotCase{19, 1645, 670}, SlotCase{20, 1180, 495},
                                           SlotCase{31, 1645, 145}, SlotCase{32, 1930, 670}));

namespace {

struct IconCase {
    int level;
    float x, y;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << "level " << c.level; }

// Levels count from 1 and slots from 0, so level n belongs in slot n - 1: level 5 opens the second
// row and level 17 the second page.
class LevelMenuIcons : public SeasonMenuFixture, public ::testing::WithParamInterface<IconCase> {};

}  // namespace

// With seventeen open levels every icon sits in its slot on screen and a tap there starts it.
TEST_P(LevelMenuIcons, SitsInItsSlotAndStartsItsLevel) {
    const IconCase c = GetParam();
    launch();
    // World 1 comes with 12 levels; five more make seventeen, one more than a page of sixteen
    // holds.
    addLevels(1, 5, 1);
    openLevels(1, 17);
    tap(797, 250);
    cLevelMenu* m = menu->getLevelMenu(1);
    ASSERT_EQ(m->getIcons().size(), 17u);
    const sLevelIcon* r = m->findIcon(c.level);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->position, Vec2(c.x, c.y));
    EXPECT_EQ(onScreen(r->icon), Vec2(c.x, c.y));
    EXPECT_TRUE(shows(r->icon));
    tap(c.x, c.y);
    EXPECT_EQ(profile()->curLevel, c.level);
    EXPECT_EQ(profile()->curWorld, 1);
    EXPECT_EQ(bridge.countEvent("LevelStart_" + std::to_string(c.level)), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMenuIcons,
                         ::testing::Values(IconCase{1, 430, 670}, IconCase{4, 895, 670}, IconCase{5, 430, 495},
                                           IconCase{16, 895, 145}, IconCase{17, 1180, 670}));

TEST_F(SeasonMenuFixture, IconsAreCentredOnWiderScreens) {
    launch(2340, 1080);
    // The grid moves right by half of the extra width, which keeps it centred.
    const int shift = profile()->extraWidth / 2;
    ASSERT_GT(shift, 0);
    // The tap point follows the middle of the screen: at a width of 1334 it would be 667 + 130 =
    // 797, as in the other tests.
    tap(float(profile()->visibleWidth / 2 + 130), 250);
    ASSERT_TRUE(iconsShown(1));
    EXPECT_EQ(onScreen(menu->getLevelMenu(1)->findIcon(1)->icon), Vec2(430.f + shift, 670));
    tap(430.f + shift, 670);
    EXPECT_EQ(bridge.countEvent("LevelStart_1"), 1);
}

TEST_F(SeasonMenuFixture, OpenIconsShowTheirNumberAndClosedOnesTheLock) {
    launch();
    openLevels(1, 3);
    tap(797, 250);
    cLevelMenu* m = menu->getLevelMenu(1);
    ASSERT_EQ(m->getIcons().size(), 12u);
    for (const auto& r : m->getIcons()) {
        SCOPED_TRACE(r->level);
        ASSERT_NE(r->icon->text, nullptr);
        EXPECT_EQ(r->open, r->level <= 3);
        if (r->open) {
            EXPECT_EQ(r->icon->getStatus(), ButtonNormal);
            EXPECT_EQ(r->icon->text->getText(), std::to_string(r->level));
            // The icon carries a plain pointer to its record, while the menu's list holds the
            // smart pointer, so the icon's pointer is good only as long as that record lives.
            EXPECT_EQ(r->icon->getUserData(), r.get());
            EXPECT_EQ(r->icon->callbacks[PictureClickUp], &cSeasonMenu::ClickStartLevel);
            EXPECT_EQ(r->icon->sprite->getTextureRect(), r->icon->normalRect);
        } else {
            EXPECT_EQ(r->icon->getStatus(), ButtonDisabled);
            EXPECT_EQ(r->icon->text->getText(), "");
            // A closed icon has no click callback at all, besides being disabled, so a tap has
            // nothing to start a level with.
            EXPECT_EQ(r->icon->callbacks[PictureClickUp], nullptr);
            EXPECT_EQ(r->icon->sprite->getTextureRect(), r->icon->disableRect);
        }
    }
}

TEST_F(SeasonMenuFixture, ShowingAgainRebuildsTheIconsWithoutKeepingTheOldOnes) {
    launch();
    cLevelMenu* m = menu->getLevelMenu(1);
    // Taken once the menu exists. If replaced icons stayed registered for touches, the count would
    // grow with each of the four rebuilds.
    const size_t listeners = touches().listenerCount();
    for (int i = 0; i < 4; ++i) {
        m->ShowMenu();
        frames(2);
    }
    EXPECT_EQ(m->getContainer()->getChildrenCount(), m->getIcons().size());
    EXPECT_EQ(touches().listenerCount(), listeners);
    // A level opened since the last build shows as open on the next one.
    EXPECT_FALSE(m->findIcon(2)->open);
    openLevels(1, 2);
    m->ShowMenu();
    EXPECT_TRUE(m->findIcon(2)->open);
}

TEST_F(SeasonMenuFixture, LevelMenuPiecesKeepTheirPlaces) {
    launch();
    cLevelMenu* m = menu->getLevelMenu(1);
    EXPECT_EQ(m->getParent(), root->getPopupLayer());
    EXPECT_EQ(m->getWorld(), 1);
    EXPECT_EQ(menu->getLevelMenu(2)->getWorld(), 2);
    EXPECT_EQ(m->getContainer()->getLocalZOrder(), cLevelMenu::kContainerZ);
    EXPECT_TRUE(m->getContainer()->isVisible());
    // Both templates stay hidden; the icons a player sees are the children of the container.
    EXPECT_FALSE(m->getIconTemplate()->isVisible());
    EXPECT_FALSE(m->getHardIconTemplate()->isVisible());
    // Hiding hides the icons only.
    tap(797, 250);
    ASSERT_TRUE(iconsShown(1));
    m->HideMenu();
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(anyIconShown());
}

TEST_F(SeasonMenuFixture, LevelMenuWithoutItsFileBuildsNothing) {
    launch();
    cLevelMenu* m = cLevelMenu::create();
    root->getPopupLayer()->addChild(m);
    EXPECT_FALSE(m->loadFromXML("xml/no_such_menu.xml"));
    // With nothing loaded, constructing and showing must both be harmless and leave the list
    // empty.
    m->ConstructLevel(1, cSeasonMenu::ClickStartLevel);
    m->ShowMenu();
    EXPECT_TRUE(m->getIcons().empty());
    // A real file, but a world the progress tree lacks.
    cLevelMenu* n = cLevelMenu::create();
    root->getPopupLayer()->addChild(n);
    ASSERT_TRUE(n->loadFromXML("xml/menulevel.xml"));
    // A loaded file is not enough: without a record for world 9 there are no levels to make icons
    // for.
    n->ConstructLevel(9, cSeasonMenu::ClickStartLevel);
    EXPECT_TRUE(n->getIcons().empty());
}

namespace {

// A saved profile whose progress tree has an empty third world and a fifth world after a gap.
void writeProfileWithGaps(const std::string& folder) {
    std::ifstream in(EGG_SOURCE_DIR "/content/hd/xml/datag.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string end = "</Progress>";
    // Puts the two worlds in front of the closing tag by replacing the tag with the worlds plus
    // the tag. The text must contain it: when find fails, replace throws.
    s.replace(s.find(end), end.size(),
              "<world_3 status=\"0\"/><world_5 status=\"1\"><level_1 status=\"1\"/></world_5></Progress>");
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the function returns.
    std::ofstream(folder + "/datag.xml") << s;
}

}  // namespace

TEST_F(SeasonMenuFixture, OneLevelMenuPerWorldUpToTheFirstGap) {
    // Has to come before launch, which loads the profile; finding world 5 below proves that this
    // copy was the one read.
    writeProfileWithGaps(save.str());
    launch();
    ASSERT_TRUE(profile()->getWorldRecord(5));
    // Menus are made from world 1 upwards until a record is missing. World 3 is empty but present
    // and gets one; world 4 is absent, so the count stops at three and world 5 gets none.
    ASSERT_EQ(menu->getLevelMenus().size(), 3u);
    EXPECT_EQ(menu->getLevelMenu(3)->getWorld(), 3);
    EXPECT_TRUE(menu->getLevelMenu(3)->getIcons().empty());
    EXPECT_EQ(menu->getLevelMenu(4), nullptr);
    // The empty world's menu shows nothing and does not stop the menus from working.
    profile()->curWorld = 3;
    root->setGameStatus(3);
    frames(30);
    EXPECT_EQ(menu->viewState, 1);
    EXPECT_FALSE(anyIconShown());
    tap(80, 670);
    EXPECT_EQ(menu->viewState, 2);
}

// A profile holding far more level records than any world has gets icons for the first
// kMaxLevels only.
TEST_F(SeasonMenuFixture, LevelRecordsBeyondTheLimitGetNoIcons) {
    launch();
    // The 20000 records go into the profile, yet the number of icons built stays bounded by the
    // menu's own limit.
    addLevels(1, 20000, 1);
    tap(797, 250);
    cLevelMenu* m = menu->getLevelMenu(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getIcons().size(), size_t(cLevelMenu::kMaxLevels));
}
