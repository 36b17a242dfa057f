// Every screen of the game as a player reaches it, in one run: drawn, and nothing covering
// what it should not. The shots are kept in the build folder's shots/ for a person to look at.
// Where the build has the GLES backend, each screen drawn by it agrees with the software one.
#include <gtest/gtest.h>

#include "support/BackendCompare.h"
#include "support/PlayedGame.h"

namespace {

constexpr float kW = 1334.f;

// A probe: the colour a screen shows at a design point (origin bottom-left).
struct Probe {
    float x, y;
    int r, g, b;
    const char* what;
};

// The same frame drawn by the GLES backend (when there is one) agrees with the software one.
void expectSameOnGles(PlayedGame& game, const char* shot) {
    if (engine::RenderBackend* gl = backends::gles()) {
        engine::Frame g;
        game.renderWith(gl, g);
        EXPECT_TRUE(backends::agree(game.picture, g, shot));
    }
}

void expectDrawn(PlayedGame& game, const char* shot, std::initializer_list<Probe> probes) {
    game.keepShot(shot);
    expectSameOnGles(game, shot);
    for (const Probe& p : probes)
        EXPECT_TRUE(PlayedGame::near(game.at(p.x, p.y), p.r, p.g, p.b, 30)) << shot << ": " << p.what;
}

}  // namespace

TEST(Screens, EachScreenOfTheFlow) {
    PlayedGame game;
    ASSERT_TRUE(game.runUntil([] { return PlayedGame::root() && PlayedGame::root()->getStartupStep() >= 2; }, 200));
    game.run(90);
    expectDrawn(game, "screen_title", {{797.f, 269.f, 97, 173, 93, "easy button"}, {537.f, 249.f, 190, 88, 88, "hard button"}});
    game.tap(kW - 200.f, 200.f);  // settings
    game.run(60);
    expectDrawn(game, "screen_settings", {{667.f, 189.f, 43, 26, 77, "settings panel"}});
    game.tap(1030.f, 590.f);  // its home button
    game.run(60);
    expectDrawn(game, "screen_settings_back", {{797.f, 269.f, 97, 173, 93, "easy button back"}});
    game.tap(200.f, 200.f);  // more games
    game.run(60);
    expectDrawn(game, "screen_more_games", {{569.f, 349.f, 255, 122, 26, "first game's card, in the middle"}, {667.f, 189.f, 105, 192, 118, "install button under it"}});
    game.tap(80.f, 670.f);
    game.run(60);
    game.tap(kW / 2 + 130.f, 250.f);  // easy
    game.run(60);
    expectDrawn(game, "screen_level_menu", {{430.f, 649.f, 201, 130, 44, "level 1's icon"}});
    game.tap(430.f, 670.f);
    game.run(120);
    expectDrawn(game, "screen_level", {{kW - 200.f, 150.f, 255, 255, 255, "jump button's arrow"},
                                       {kW - 110.f, 669.f, 255, 255, 255, "pause button's bar"}});
    game.key("esc", true);
    game.run(2);
    game.key("esc", false);
    game.run(40);
    // The add-on menu opens over the action button beside it.
    expectDrawn(game, "screen_pause", {{1200.f, 369.f, 57, 69, 77, "pause panel over the action button"}});
    game.key("esc", true);
    game.run(2);
    game.key("esc", false);
    game.run(20);
    game.key("z", true);
    game.run(2);
    game.key("z", false);
    game.run(20);
    // Zoomed out, the sky still reaches the top of the screen.
    game.keepShot("screen_zoom_far");
    expectSameOnGles(game, "screen_zoom_far");
    const engine::Color4B top = game.at(kW / 2, 748.f);
    EXPECT_GT(top.r + top.g + top.b, 150) << "a black band at the top when zoomed out";
}
