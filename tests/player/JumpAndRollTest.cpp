// Rolling and jumping on the flat floor, through the joystick and the jump button.
#include <cmath>

#include "PlayerFixture.h"

using namespace playertest;

namespace {

class JumpAndRoll : public PlayerFixture {};

// Horizontal speed at full hold, m/s.
float fullSpeed(b2Body* b) { return b->GetMass() * 15.155f / 120.f; }

}  // namespace

TEST_F(JumpAndRoll, TheEggStartsAtTheLevelsEggPosAndRestsOnTheFloor) {
    ASSERT_NE(egg(), nullptr);
    EXPECT_TRUE(board->players.alive);
    EXPECT_EQ(board->players.entityId, egg()->uniqueId);
    EXPECT_EQ(board->players.position, engine::Vec2(400, 110));
    EXPECT_EQ(egg()->bodyTag.type, GameObjPlayer);
    const b2Filter f = body()->GetFixtureList()->GetFilterData();
    EXPECT_EQ(f.categoryBits, 0x0080);
    EXPECT_EQ(f.maskBits, 0x007C);
    EXPECT_FALSE(body()->IsSleepingAllowed());
    settle();
    EXPECT_NEAR(eggPos().y, kRestY, 1.f);
    EXPECT_GE(board->players.groundContacts, 1);
    EXPECT_EQ(egg()->picture->fixedFrame, 0);  // the ground face
}

struct sRollCase {
    const char* key;
    float sign;
};

class Rolling : public JumpAndRoll, public ::testing::WithParamInterface<sRollCase> {};

TEST_P(Rolling, HoldingAKeyTwoSecondsRollsMoreThan300Pixels) {
    settle();
    const float x0 = eggPos().x;
    cAppDelegate::onKey(GetParam().key, true);
    frames(120);
    const float moved = (eggPos().x - x0) * GetParam().sign;
    EXPECT_GT(moved, 300.f);
    EXPECT_EQ(egg()->facingRight, GetParam().sign > 0.f);
    cAppDelegate::onKey(GetParam().key, false);
    EXPECT_FALSE(board->joystickHeld);
    EXPECT_EQ(board->joystickHoldTime, 0.f);
}

INSTANTIATE_TEST_SUITE_P(BothWays, Rolling, ::testing::Values(sRollCase{"right", 1.f}, sRollCase{"left", -1.f}));

TEST_F(JumpAndRoll, AFreshJoystickTouchStartsAtTwoPercentAndReachesFullSpeedAfterHalfASecond) {
    settle();
    const float full = fullSpeed(body());
    engine::Vec2 c = centre(board->picJostik);
    touches().touchDown(5, engine::Vec2(c.x + 60.f, c.y + 40.f));
    // The vector is the touch minus the joystick's centre; only its direction counts.
    EXPECT_EQ(board->joystickVector, engine::Vec2(60.f, 40.f));
    EXPECT_NEAR(body()->GetLinearVelocity().x, 0.02f * full, 1e-4f);
    frames(45);
    EXPECT_NEAR(body()->GetLinearVelocity().x, full, 0.05f * full);
    touches().touchUp(5, c);
    EXPECT_FALSE(board->joystickHeld);
}

TEST_F(JumpAndRoll, WithTheJoystickReleasedTheSpeedFactorIsOne) {
    settle();
    board->joystickHeld = false;
    egg()->egg_move_jostik(engine::Vec2(-3.f, 7.f));
    EXPECT_NEAR(body()->GetLinearVelocity().x, -fullSpeed(body()), 1e-4f);
    EXPECT_FALSE(egg()->facingRight);
}

TEST_F(JumpAndRoll, TheJumpButtonRaisesTheEgg) {
    settle();
    const float y0 = eggPos().y;
    cAppDelegate::onKey("up", true);
    frame();
    cAppDelegate::onKey("up", false);
    float top = y0;
    for (int i = 0; i < 40; ++i) {
        frame();
        top = std::max(top, eggPos().y);
    }
    EXPECT_GT(top, y0 + 150.f);
    EXPECT_EQ(board->players.groundContacts, 0);
    frames(60);
    EXPECT_NEAR(eggPos().y, kRestY, 2.f);  // back on the floor
}

TEST_F(JumpAndRoll, NothingMovesOrJumpsUnlessTheLevelIsPlaying) {
    settle();
    board->levelStatus = BoardStatusPause;
    const b2Vec2 v = body()->GetLinearVelocity();
    egg()->egg_move_jostik(engine::Vec2(1.f, 0.f));
    egg()->egg_jump_jostik();
    egg()->jump();
    EXPECT_EQ(body()->GetLinearVelocity().x, v.x);
    EXPECT_EQ(body()->GetLinearVelocity().y, v.y);
}

// The jump rules with the last ground time set on the record: d = level time - last ground
// time, in the air (no ground contact).
struct sJumpCase {
    const char* name;
    float d;
    bool recentGround;
    bool airJump;
    bool jumps;
    bool airJumpAfter;
};

class JumpRules : public JumpAndRoll, public ::testing::WithParamInterface<sJumpCase> {};

TEST_P(JumpRules, APressInTheAir) {
    const sJumpCase& c = GetParam();
    settle();
    putEgg(engine::Vec2(400.f, 600.f));
    frames(3);  // off the floor: the ground contact has ended
    ASSERT_EQ(board->players.groundContacts, 0);
    body()->SetLinearVelocity(b2Vec2(0.f, -5.f));
    board->statusTime = 4.0f;
    board->players.lastGroundTime = 4.0f - c.d;
    board->players.recentGround = c.recentGround;
    board->players.airJump = c.airJump;
    tap(board->picJump);
    const float vy = body()->GetLinearVelocity().y;
    if (c.jumps)
        EXPECT_NEAR(vy, 32.f, 0.01f);
    else
        EXPECT_EQ(vy, -5.f);
    EXPECT_EQ(board->players.airJump, c.airJumpAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, JumpRules,
    ::testing::Values(
        // A press exactly 0.5 s after the last ground time allows neither jump.
        sJumpCase{"exactly_half_a_second", 0.5f, true, true, false, true},
        sJumpCase{"grace_just_before", 0.49f, true, false, true, true},
        sJumpCase{"grace_needs_a_recent_ground", 0.2f, false, false, false, false},
        sJumpCase{"air_jump_too_early", 0.3f, false, true, false, true},
        sJumpCase{"air_jump_after_half_a_second", 0.51f, false, true, true, false},
        sJumpCase{"no_air_jump_left", 1.0f, false, false, false, false}),
    [](const ::testing::TestParamInfo<sJumpCase>& param) { return std::string(param.param.name); });

TEST_F(JumpAndRoll, TheAirJumpIsRefusedBeforeHalfASecondAndAllowedAfter) {
    settle();
    tap(board->picJump);  // the ground jump
    const float jumpedAt = board->statusTime;
    EXPECT_TRUE(board->players.airJump);
    // A press 0.3 s later: refused, the egg keeps falling back.
    while (board->statusTime - jumpedAt < 0.3f) frame();
    const float vyBefore = body()->GetLinearVelocity().y;
    tap(board->picJump);
    EXPECT_EQ(body()->GetLinearVelocity().y, vyBefore);
    EXPECT_TRUE(board->players.airJump);
    EXPECT_FALSE(egg()->bufferedJump);  // an early air jump is not kept for later
    // A press after 0.5 s: the air jump.
    while (board->statusTime - jumpedAt <= 0.55f) frame();
    ASSERT_EQ(board->players.groundContacts, 0);
    tap(board->picJump);
    EXPECT_NEAR(body()->GetLinearVelocity().y, 32.f, 0.01f);
    EXPECT_FALSE(board->players.airJump);
    // And no third one.
    frames(5);
    const float vy = body()->GetLinearVelocity().y;
    tap(board->picJump);
    EXPECT_EQ(body()->GetLinearVelocity().y, vy);
}

// A press in the air with no right to jump is retried every frame for 0.1 s.
struct sBufferCase {
    float dropPixels;  // height above the resting point
    bool jumpsOnLanding;
};

class JumpBuffer : public JumpAndRoll, public ::testing::WithParamInterface<sBufferCase> {};

TEST_P(JumpBuffer, APressJustBeforeLanding) {
    settle();
    putEgg(engine::Vec2(400.f, kRestY + GetParam().dropPixels));
    frames(2);
    ASSERT_EQ(board->players.groundContacts, 0);
    board->players.recentGround = false;
    board->players.airJump = false;
    tap(board->picJump);
    EXPECT_TRUE(egg()->bufferedJump);
    bool jumped = false;
    for (int i = 0; i < 30 && !jumped; ++i) {
        frame();
        jumped = body()->GetLinearVelocity().y > 20.f;
    }
    EXPECT_EQ(jumped, GetParam().jumpsOnLanding);
    EXPECT_FALSE(egg()->bufferedJump);
}

INSTANTIATE_TEST_SUITE_P(Landing, JumpBuffer,
                         ::testing::Values(sBufferCase{8.f, true}, sBufferCase{120.f, false}));

TEST_F(JumpAndRoll, TheFacePictureFollowsGroundAndAirJump) {
    settle();
    EXPECT_EQ(egg()->picture->fixedFrame, 0);
    tap(board->picJump);
    frames(10);  // in the air, less than 0.5 s after the jump: unchanged
    EXPECT_EQ(egg()->picture->fixedFrame, 0);
    frames(25);  // after 0.5 s
    EXPECT_EQ(egg()->picture->fixedFrame, 1);
    // Falling without an air jump left.
    putEgg(engine::Vec2(400.f, 900.f));
    board->players.airJump = false;
    frames(3);
    EXPECT_EQ(egg()->picture->fixedFrame, 2);
}

TEST_F(JumpAndRoll, AFingerLiftedOutsideTheJoystickDoesNotGiveTheNextPressFullSpeed) {
    settle();
    const float full = fullSpeed(body());
    const engine::Vec2 c = centre(board->picJostik);
    touches().touchDown(5, engine::Vec2(c.x + 120.f, c.y));
    frames(60);
    // Lifted in the touch area but off the joystick's picture: the joystick hears nothing.
    touches().touchUp(5, engine::Vec2(c.x + 200.f, c.y));
    frames(60);
    touches().touchDown(6, engine::Vec2(c.x - 120.f, c.y));
    EXPECT_NEAR(body()->GetLinearVelocity().x, -0.02f * full, 1e-4f);
    touches().touchUp(6, c);
}
