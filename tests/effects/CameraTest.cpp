// The camera: where the object layer goes, the view rectangle, looks at a target, the boss
// offset, the quake and the parallax scrolling.
#include <cmath>

#include "EffectsFixture.h"
#include "widgets/SpriteUV.h"

using fxtest::EffectsFixture;

namespace {

class Camera : public EffectsFixture {
protected:
    void zoom(int mode, float factor) {
        board->zoomMode = mode;
        board->zoomScales[1] = factor;
    }
    engine::Vec2 layerPos() const { return board->objectLayer->getPosition(); }
    // The texture offset of an active parallax layer, from its first corner.
    engine::Vec2 uvShift(size_t layer) const {
        SpriteUV* s = board->activeParallax[layer].picture->sprite;
        return s->getTexCoord(0) - s->getBaseTexCoord(0);
    }
};

struct CameraCase {
    int mode;
    float factor;
    engine::Vec2 player;
    engine::Vec2 expected;
};

TEST_F(Camera, FollowsThePlayerWithTheZoomShift) {
    // Halves 667 x 375 scaled by the view factor and cut to whole pixels, minus the target,
    // plus the mode's shift.
    const CameraCase cases[] = {
        {1, 1.3f, {1000, 400}, {-69, 151}},
        {0, 1.0f, {1000, 400}, {-333, -25}},
        {2, 1.5f, {1000, 400}, {320, 418}},
        {0, 1.0f, {0, 0}, {667, 375}},
        {1, 1.3f, {-200.5f, 10}, {1131.5f, 541}},
    };
    for (const CameraCase& c : cases) {
        zoom(c.mode, c.factor);
        playerAt(c.player);
        board->updateBacgroundMove(1.f / 60.f);
        EXPECT_FLOAT_EQ(layerPos().x, c.expected.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(layerPos().y, c.expected.y) << "mode " << c.mode;
        const engine::Rect& v = board->getViewRect();
        EXPECT_FLOAT_EQ(v.origin.x, c.player.x - 1536.f * c.factor);
        EXPECT_FLOAT_EQ(v.origin.y, c.player.y - 1024.f * c.factor);
        EXPECT_FLOAT_EQ(v.size.width, 3072.f * c.factor);
        EXPECT_FLOAT_EQ(v.size.height, 2048.f * c.factor);
    }
}

TEST_F(Camera, StandsStillWithoutALivePlayer) {
    playerAt({1000, 400});
    board->updateBacgroundMove(0.1f);
    const engine::Vec2 before = layerPos();
    const engine::Rect view = board->getViewRect();
    board->players.alive = false;
    board->lastPlayerPos = engine::Vec2(5000, 5000);
    board->quake(3.f);
    board->updateBacgroundMove(0.1f);
    EXPECT_EQ(layerPos(), before);
    EXPECT_EQ(board->getViewRect(), view);
    EXPECT_FLOAT_EQ(board->quakeStrength, 3.f);  // the quake waits for the camera
}

TEST_F(Camera, ShowsATargetUntilItsTimeIsUp) {
    loadLevel();  // the egg stands at the level's start, the zoom in mode 1 (view factor 1.3)
    ASSERT_TRUE(board->players.alive);
    ASSERT_EQ(board->zoomMode, 1);
    board->setLevelStatus(BoardStatusPlay);
    cEntity* box = board->create_object_in_world({600, 300}, "box", LineEntity, 0, false, 0.f);
    ASSERT_NE(box, nullptr);
    const b2Vec2 boxAt = box->getBody()->GetPosition();

    board->gotoCameraTmpZoom({300, 200}, 0.5f);
    // The world stands still while the camera looks: no step moves the falling box.
    boardFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(board->cameraShow);
    EXPECT_EQ(box->getBody()->GetPosition(), boxAt);
    EXPECT_FLOAT_EQ(layerPos().x, 867.f - 300.f + 64.f);
    EXPECT_FLOAT_EQ(layerPos().y, 487.f - 200.f + 64.f);

    // The frame that passes the end time still shows the target, then the player is back.
    for (int i = 0; i < 6 && board->cameraShow; ++i) board->update(0.02f);
    EXPECT_FALSE(board->cameraShow);
    EXPECT_FLOAT_EQ(layerPos().x, 867.f - 300.f + 64.f);
    board->update(0.02f);
    EXPECT_FLOAT_EQ(layerPos().x, 867.f - board->getLastPlayerPos().x + 64.f);
    EXPECT_NE(box->getBody()->GetPosition(), boxAt);  // the world runs again
}

TEST_F(Camera, TheBossFightLowersTheViewUpTo300Pixels) {
    playerAt({0, 0});
    board->bossBarActive = true;
    const float expectedY[] = {375.f - 100.f, 375.f - 200.f, 375.f - 300.f, 375.f - 300.f};
    for (float y : expectedY) {
        board->updateBacgroundMove(1.f);
        EXPECT_FLOAT_EQ(layerPos().y, y);
    }
    // A sixtieth of a second lowers it by 100/60 px.
    board->bossBarOffset = 0.f;
    board->updateBacgroundMove(1.f / 60.f);
    EXPECT_NEAR(layerPos().y, 375.f - 100.f / 60.f, 1e-3);
}

TEST_F(Camera, TheQuakeShakesAndDiesDown) {
    playerAt({0, 0});
    board->quake(1.f);
    const float dt = 0.05f;
    float q = 1.f;
    int shaken = 0;
    for (int frame = 0; frame < 10; ++frame) {
        board->updateBacgroundMove(dt);
        const float expected = q != 0.f ? std::sin(dt * dt) * 20000.f * q : 0.f;
        EXPECT_NEAR(layerPos().y - 375.f, expected, 1e-3) << "frame " << frame;
        if (q != 0.f) {
            ++shaken;
            q -= 10.7f * q * dt;
            if (q < 0.1f) q = 0.f;
        }
        EXPECT_FLOAT_EQ(board->quakeStrength, q);
    }
    EXPECT_EQ(shaken, 4);  // 1, 0.465, 0.216, 0.1006, then below 0.1
    EXPECT_EQ(board->quakeStrength, 0.f);
}

TEST_F(Camera, ParallaxSetsAndTheirScrolling) {
    board->setParallaxBackground("hills");
    ASSERT_EQ(board->activeParallax.size(), 2u);
    for (const sParallaxLayer& layer : board->activeParallax) {
        EXPECT_EQ(layer.picture->getParent(), board->parallaxLayer);
        EXPECT_NE(layer.picture->showState, ShowStateHidden);
    }
    EXPECT_EQ(board->activeParallax[1].dir, engine::Vec2(1, 1));
    EXPECT_EQ(board->activeParallax[1].speed, engine::Vec2(0.25f, 0.1f));

    zoom(0, 1.f);
    playerAt({1000, 400});  // P = (-333, -25)
    board->updateBacgroundMove(0.f);
    // Offsets are in texture units of each layer's own texture.
    EXPECT_NEAR(uvShift(0).x, -333.f * 1 * 0.5f / -4000.f, 1e-6);
    EXPECT_NEAR(uvShift(0).y, 0.f, 1e-6);
    EXPECT_NEAR(uvShift(1).x, -333.f * 1 * 0.25f / -4000.f, 1e-6);
    EXPECT_NEAR(uvShift(1).y, -25.f * 1 * 0.1f / -4000.f, 1e-6);

    // A new set replaces the old pictures; an unknown name takes the first set; an empty set
    // leaves no layer.
    cPicture* old = board->activeParallax[0].picture;
    old->retain();
    board->setParallaxBackground("plain");
    ASSERT_EQ(board->activeParallax.size(), 1u);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    board->setParallaxBackground("no such set");
    EXPECT_EQ(board->activeParallax.size(), 2u);
    board->setParallaxBackground("night");
    EXPECT_TRUE(board->activeParallax.empty());
    EXPECT_EQ(board->parallaxLayer->getChildrenCount(), 0u);
}

TEST_F(Camera, TheLevelPicksItsParallaxSet) {
    loadLevel();  // "plain"
    ASSERT_EQ(board->activeParallax.size(), 1u);
    EXPECT_EQ(board->activeParallax[0].dir, engine::Vec2(-1, 0));
}

TEST_F(Camera, AutoScrollMovesTheLayersSidewaysOnly) {
    board->setParallaxBackground("hills");
    board->bossBarOffset = 0.f;
    for (int i = 0; i < 10; ++i) board->AutoBacgroundMove(0.5f);  // accumulator 100
    EXPECT_FLOAT_EQ(board->bossBarOffset, 100.f);
    EXPECT_NEAR(uvShift(0).x, 100.f * 0.5f / -4000.f, 1e-6);
    EXPECT_NEAR(uvShift(1).x, 100.f * 0.25f / -4000.f, 1e-6);
    EXPECT_NEAR(uvShift(1).y, 0.f, 1e-6);
}

}  // namespace
