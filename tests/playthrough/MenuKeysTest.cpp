// The menus with the keyboard (the gamepad's buttons arrive as the same key names): arrows move a
// focus ring over the buttons of the screen in front, enter presses, esc goes back and quits on
// the title screen. The same run plays level 1 and goes on with "next" without a touch.
#include <gtest/gtest.h>

#include "widgets/cButton.h"
#include "menus/cLevelCompleteMenu.h"
#include "app/cMenuFocus.h"
#include "menus/cSeasonMenu.h"
#include "support/PlayedGame.h"

namespace {

cMenuFocus* focus() {
    engine::Layer* top = PlayedGame::root() ? PlayedGame::root()->getTopLayer() : nullptr;
    if (!top) return nullptr;
    for (engine::Node* n : top->getChildren())
        if (cMenuFocus* f = dynamic_cast<cMenuFocus*>(n)) return f;
    return nullptr;
}

cPicture* focused() { return focus() ? focus()->focused() : nullptr; }

void press(PlayedGame& game, const std::string& key) {
    game.key(key, true);
    game.run(1);
    game.key(key, false);
    game.run(30);
}

}  // namespace

TEST(MenuKeys, FromTheTitleIntoALevelAndOnThroughNext) {
    PlayedGame game;
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::root() && PlayedGame::root()->getStartupStep() >= 2; }, 200));
    game.run(60);
    cSeasonMenu* menu = PlayedGame::root()->getSeasonMenu();
    EXPECT_EQ(focused(), nullptr) << "no ring before a key is used";

    press(game, "right");  // the first key picks the button nearest the middle that way
    EXPECT_EQ(focused(), menu->easyButton);
    press(game, "left");
    EXPECT_EQ(focused(), menu->hardButton);
    press(game, "right");
    // The ring is drawn around the focused button (its yellow edge left of the easy button).
    game.render();
    const engine::Rect box = menu->easyButton->getTouchBox();
    bool ring = false;
    for (float x = box.getMinX() - 14.f; x < box.getMinX() + 2.f; x += 1.f)
        ring = ring || PlayedGame::near(game.at(x, box.getMidY()), 255, 226, 122, 40);
    EXPECT_TRUE(ring) << "no focus ring drawn";
    game.keepShot("menu_keys_focus");

    press(game, "enter");  // the easy course's level menu
    game.run(30);
    press(game, "down");  // the one open level
    ASSERT_NE(focused(), nullptr);
    press(game, "enter");
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::hasEgg(); }, 10)) << "level 1 not started by enter";
    EXPECT_TRUE(game.sent("LevelStart_1"));

    // In the level the keys are the head-up display's again; the ring is gone.
    EXPECT_EQ(focused(), nullptr);
    const SolutionScript solution = SolutionScript::load(EGG_SOURCE_DIR "/tests/solutions/w1_l01.input");
    game.playSolution(solution, game.frame - 1);
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::boardStatus() == BoardStatusPause; }, 3000));
    game.releaseKeys(solution);
    game.run(330);  // the next and home buttons are shown after 4 and 5 s
    press(game, "right");
    press(game, "right");
    EXPECT_EQ(focused(), PlayedGame::root()->getLevelCompleteMenu()->nextButton);
    press(game, "enter");
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::hasEgg(); }, 10));
    EXPECT_TRUE(game.sent("LevelStart_2"));
    const float from = PlayedGame::eggPos().x;
    game.key("right", true);
    game.run(120);
    game.key("right", false);
    EXPECT_GT(PlayedGame::eggPos().x - from, 300.f) << "the arrows do not roll the egg after next";

    // Pause with esc, its buttons reached with the arrows, esc again goes on playing.
    press(game, "esc");
    EXPECT_EQ(PlayedGame::boardStatus(), int(BoardStatusPause));
    press(game, "up");
    EXPECT_NE(focused(), nullptr) << "the pause menu's buttons are not reachable";
    press(game, "esc");
    EXPECT_EQ(PlayedGame::boardStatus(), int(BoardStatusPlay));
}

TEST(MenuKeys, EscGoesBackAndQuitsOnTheTitle) {
    PlayedGame game;
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::root() && PlayedGame::root()->getStartupStep() >= 2; }, 200));
    game.run(60);
    press(game, "right");
    press(game, "enter");  // the level menu
    EXPECT_EQ(PlayedGame::root()->getSeasonMenu()->viewState, 1);
    press(game, "esc");  // its home button: back to the title
    EXPECT_EQ(PlayedGame::root()->getSeasonMenu()->viewState, 2);
    game.key("esc", true);
    EXPECT_FALSE(game.run(1)) << "esc on the title does not quit";
}
