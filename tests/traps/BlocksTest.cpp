// Falling blocks and cubes in a real world.
#include "TrapsFixture.h"
#include "entities/traps/cEnCube.h"
#include "entities/traps/cEnGravity.h"
#include "entities/player/cEnPlayer.h"
#include "entities/player/cEnPlayerFly.h"

using namespace trapstest;

// Each test starts from a freshly loaded level with two blocks found by their link number: link 0
// gives way when touched, link 30 falls when button_run(30, 0) is called. The assertions in SetUp
// keep a test body from running with a null block.
class BlocksTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_blocks.xml");
        crumbling = withLink<cEnGravity>(0);
        released = withLink<cEnGravity>(30);
        ASSERT_NE(crumbling, nullptr);
        ASSERT_NE(released, nullptr);
    }
    cEnGravity* crumbling = nullptr;
    cEnGravity* released = nullptr;
};

TEST_F(BlocksTest, CrumblingBlockFallsHalfASecondAfterTheFirstTouchAndKillsNoOne) {
    // The block spans (100..196, 300..332); the egg drops onto it.
    cEntity* egg = probe(engine::Vec2(148.f, 370.f));
    // Stepping one frame at a time makes the touch known to the frame, so the counts below start
    // from it. The value stays -1 if the block is not touched within 120 frames.
    int touched = -1;
    for (int i = 0; i < 120 && touched < 0; ++i) {
        frames(1);
        if (crumbling->status == GravityStatusCrumble) touched = i;
    }
    ASSERT_GE(touched, 0);
    EXPECT_EQ(frameOf(crumbling), 1);
    EXPECT_EQ(soundsOf("trap_crash"), 1);
    frames(28);  // 0.47 s after the touch
    EXPECT_EQ(crumbling->status, GravityStatusCrumble);
    EXPECT_EQ(crumbling->getBody()->GetType(), b2_staticBody);
    // This makes 31 frames, about 0.52 s, after 28 frames or 0.47 s above, so the change from
    // static to dynamic has to fall in the gap around half a second.
    frames(3);
    EXPECT_EQ(crumbling->status, GravityStatusFall);
    EXPECT_EQ(crumbling->getBody()->GetType(), b2_dynamicBody);
    EXPECT_EQ(soundsOf("trap_prefall"), 1);
    seconds(3.f);
    EXPECT_EQ(crumbling->status, GravityStatusLanded);
    // Box2D positions are in metres and the level is laid out in pixels, 32 to the metre. The
    // block's centre began at 316.
    EXPECT_LT(crumbling->getBody()->GetPosition().y * 32.f, 100.f) << "it fell to the ground";
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay) << "the egg under it lives";
    EXPECT_GT(egg->getBody()->GetPosition().y * 32.f, 64.f);
}

// The drop point is the one used in the test above, so the object's type is what keeps the block
// at rest.
TEST_F(BlocksTest, CrumblingBlockIgnoresCommonObjects) {
    probe(engine::Vec2(148.f, 370.f), GameObjCommon);
    seconds(2.f);
    EXPECT_EQ(crumbling->status, GravityStatusRest);
    EXPECT_EQ(crumbling->kindCounter, 0);
}

// The released block (500..596, 400..432) kills only while fast, and only a skull whose
// centre is below the block's. The speed is the block's after the step in which it struck,
// so the skull is hit in the air, where it gives way.
TEST_F(BlocksTest, ReleasedBlockKillsOnlyAFastHitOnASkullBelow) {
    struct Case {
        const char* what;
        engine::Vec2 at;  // the probe's start
        int type;
        // Zero also selects the order: the probe is placed before the release and hangs there. A
        // positive wait places it after the release, above the falling block.
        float waitBefore;  // seconds between release and the probe's arrival
        bool dies;
    };
    // The block's lower edge is at 400, so it falls toward a centre 200 pixels below in the first
    // row but only 23 in the second, too short a way to gain speed. The last row repeats the first
    // position with another type.
    const Case cases[] = {
        {"skull in the air below", {548.f, 200.f}, GameObjPlayer, 0.f, true},
        {"skull just under the block (slow at contact)", {548.f, 377.f}, GameObjPlayer, 0.f, false},
        {"skull landing on top of it", {548.f, 470.f}, GameObjPlayer, 0.05f, false},
        {"common object below", {548.f, 200.f}, GameObjCommon, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A released block cannot be used again, so each row rebuilds the level by running the
        // fixture's own steps. The bridge outlives that rebuild, so its record is cleared by hand,
        // or a kill event from an earlier row would be counted again.
        TearDown();
        bridge.calls.clear();
        SetUp();
        cEntity* p = nullptr;
        if (c.waitBefore <= 0.f) {
            p = probe(c.at, c.type);
            // Without gravity the probe keeps its height until the block reaches it.
            p->getBody()->SetGravityScale(0.f);
        }
        board->button_run(30, 0);
        EXPECT_EQ(released->status, GravityStatusFall);
        EXPECT_EQ(soundsOf("trap_prefall"), 1);
        if (!p) {
            seconds(c.waitBefore);
            p = probe(c.at, c.type);
            // The downward push lets the probe catch up with a block that is already falling.
            p->getBody()->SetLinearVelocity(b2Vec2(0.f, -30.f));
        }
        seconds(1.5f);
        // The board may have moved on from the first death status during the 1.5 s, so either one
        // counts as a death.
        EXPECT_EQ(board->getLevelStatus() == BoardStatusDeath || board->getLevelStatus() == BoardStatusAfterDeath,
                  c.dies);
        EXPECT_EQ(bridge.countEvent("kivGravityKill_lev_2_5_30"), c.dies ? 1 : 0);
    }
}

// Release is tried in three states: at rest it starts the fall, while falling it must not sound
// again, and after landing it must leave the status alone.
TEST_F(BlocksTest, ReleasedBlockWaitsForItsLinkAndFallsOnce) {
    seconds(1.f);
    EXPECT_EQ(released->status, GravityStatusRest);
    EXPECT_EQ(released->getBody()->GetType(), b2_staticBody);
    board->button_run(30, 0);
    board->button_run(30, 0);
    EXPECT_EQ(soundsOf("trap_prefall"), 1) << "a falling block is not released twice";
    seconds(3.f);
    EXPECT_EQ(released->status, GravityStatusLanded);
    board->button_run(30, 0);
    EXPECT_EQ(released->status, GravityStatusLanded);
}

TEST_F(BlocksTest, PlacedCubeKeepsItsLifeAndSoundsItsLanding) {
    cEnCube* cube = first<cEnCube>();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->status, CubeStatusIdle);
    cube->setCubeTimeLife(2);
    EXPECT_FLOAT_EQ(cube->life, 2.f);
    // Twice the life just set, so a cube that counted it down would have left the idle status by
    // now.
    seconds(4.f);
    EXPECT_EQ(cube->status, CubeStatusIdle) << "a placed cube does not count its life";
    // The cube may have sounded while settling after the load, so the check is on the increase.
    const int before = soundsOf("trap_fall");
    // Lifts the cube to a height of 400 pixels, 12.5 m, for a fresh drop.
    cube->getBody()->SetTransform(b2Vec2(924.f / 32.f, 400.f / 32.f), 0.f);
    seconds(1.5f);
    EXPECT_EQ(soundsOf("trap_fall"), before + 1) << "one landing, one sound";
}

// The real flying machine under a released block: it crashes, the egg comes out alive.
class FlyUnderBlockTest : public TrapsFixture {};

// Loads the level with its real egg, since the flying machine belongs to the player and a probe
// has none.
TEST_F(FlyUnderBlockTest, ReleasedBlockCrashesTheFlyBelowIt) {
    loadLevelWithEgg("line_blocks.xml");
    cEnPlayer* egg = board->currentPlayer();
    ASSERT_NE(egg, nullptr);
    frames(3);
    egg->setTypePlayer(PlayerFly);
    ASSERT_NE(egg->fly, nullptr);
    b2Body* fly = egg->fly->getBody();
    ASSERT_NE(fly, nullptr);
    // Same spot as the deadly row of the table above, 200 pixels under the block and without
    // gravity, so the hit is a fast one and yet must not count as a kill.
    fly->SetTransform(b2Vec2(548.f / 32.f, 200.f / 32.f), 0.f);
    fly->SetLinearVelocity(b2Vec2(0.f, 0.f));
    fly->SetGravityScale(0.f);
    board->button_run(30, 0);
    // Ends as soon as the egg has dropped its machine, or after 90 frames. The body pointer taken
    // earlier is not used from here on.
    for (int i = 0; i < 90 && egg->fly; ++i) frames(1);
    EXPECT_EQ(egg->fly, nullptr) << "the fly was crashed";
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay) << "a crash is not a death";
    EXPECT_EQ(bridge.countEvent("kivGravityKill_lev_2_5_30"), 0);
}

TEST_F(BlocksTest, CubeSoundsAHardHitOnceButNotASoftOne) {
    cEnCube* cube = first<cEnCube>();
    seconds(0.5f);  // resting on the ground
    // A soft push, then a hard hit from the side (faster than sqrt(30) m/s).
    cEntity* soft = probe(engine::Vec2(860.f, 88.f), GameObjCommon);
    soft->getBody()->SetGravityScale(0.f);
    // 3 m/s is below the limit of about 5.5 m/s, the root of 30, and the 12 m/s used later is well
    // above it.
    soft->getBody()->SetLinearVelocity(b2Vec2(3.f, 0.f));
    seconds(0.5f);
    EXPECT_EQ(soundsOf("trap_touch"), 0);
    takeAway(soft);
    frames(2);
    // Measured from where the cube is now, since the soft push may have moved it. At 12 m/s the
    // probe could cover about 115 pixels in 0.3 s, enough to close the gap of 60.
    place(soft, engine::Vec2(cube->getBody()->GetPosition().x * 32.f - 60.f, 88.f));
    soft->getBody()->SetLinearVelocity(b2Vec2(12.f, 0.f));
    seconds(0.3f);
    EXPECT_EQ(soundsOf("trap_touch"), 1);
    EXPECT_FALSE(soundOf("trap_touch")->everywhere);
    EXPECT_EQ(cube->status, CubeStatusIdle);
}
