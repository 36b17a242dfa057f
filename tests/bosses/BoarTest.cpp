// The boar in the boss hall: its patrol fires slow homing rockets, sinks slowly to the ground
// where it stands spitting fans of three fireballs, and rises; its tusks kill, a skull on its
// back hurts it in any status and bounces, and its eyes follow the skull.
#include <cmath>

#include "BossFixture.h"
#include "entities/bosses/cBossPatrol.h"
#include "entities/bosses/cEnB_Borov.h"
#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"

using namespace bosstest;

namespace {

// Takes a boar from placement through the start of the fight and into each of its statuses,
// holding the skull at chosen spots and writing the boss's timers or status directly, so that a
// test need not wait out real times. `placed` hands over a boss still waiting, `fighting` one
// already on patrol with the skull parked away again. The tests then step the board and read
// status, velocity and bullet counts. Contacts go straight to the boss through `touch`, with the
// fixture named by its id.
class BoarTest : public BossFixture {
protected:
    cEnB_Borov* placed() {
        skullAway();
        cEnB_Borov* boss = place<cEnB_Borov>(engine::Vec2(1000.f, 300.f), "boss_borov", LineBorov);
        EXPECT_NE(boss, nullptr);
        return boss;
    }
    // One frame with the skull 500 pixels off is enough, as a fight starts below 900. The skull
    // then goes back to (60, 100), about 960 pixels from the placing point.
    cEnB_Borov* fighting() {
        cEnB_Borov* boss = placed();
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, BorovPatrol);
        return boss;
    }
    // The cast is unchecked, so the first joint has to be a revolute one.
    float motor(cEnB_Borov* boss) const {
        return static_cast<b2RevoluteJoint*>(boss->joints.front())->GetMotorSpeed();
    }
    b2Vec2 velocity(cEnB_Borov* boss) const { return boss->getBody()->GetLinearVelocity(); }
};

TEST_F(BoarTest, OnPatrolItFiresSlowHomingRocketsFirstAfterHalfASecond) {
    cEnB_Borov* boss = fighting();
    const int bullets = count<cEnBullet>();
    // With the frame spent in `fighting`, these make 26/60 = 0.43 s, short of the half second; the
    // next ten reach 0.6 s.
    frames(25);
    EXPECT_EQ(count<cEnBullet>(), bullets);
    frames(10);
    ASSERT_EQ(count<cEnBullet>(), bullets + 1);
    EXPECT_EQ(last<cEnBullet>()->status, BulletHoming);
    EXPECT_GE(boss->fireTimer, 0.f);
    EXPECT_LE(boss->fireTimer, 6.f);
    // The speed constant is multiplied by the frame time: 700 / 60 = 11.67 m/s, either way.
    EXPECT_NEAR(std::fabs(velocity(boss).x), 700.f * kFrame, 1e-3f);
}

TEST_F(BoarTest, ItSinksThenStandsSpittingFansOfThreeAndRises) {
    cEnB_Borov* boss = fighting();
    ASSERT_EQ(boss->joints.size(), 2u);
    const float gravity = boss->getBody()->GetGravityScale();
    // Less than one frame (0.0167 s), so the patrol ends at the next step.
    boss->statusTimer = 0.01f;
    frames(2);
    ASSERT_EQ(boss->status, BorovSink);
    EXPECT_NEAR(velocity(boss).y, -700.f * kFrame, 1e-3f) << "a steady descent";
    EXPECT_FLOAT_EQ(boss->getBody()->GetGravityScale(), gravity) << "no fall";
    // Its 1.3 s run out in the air: it stands and spits anyway, for a new patrol time.
    boss->statusTimer = 0.01f;
    frames(1);
    ASSERT_EQ(boss->status, BorovSpit);
    EXPECT_GE(boss->statusTimer, 4.f);
    EXPECT_FLOAT_EQ(motor(boss), cBossPatrol::kMotorFast);
    // Clears what is left of the descent, so that the check below sees only speed gained while
    // spitting; its limit is 0.1 * 11.67 = 1.17 m/s.
    boss->getBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    const int bullets = count<cEnBullet>();
    boss->fireTimer = 0.01f;
    pinSkull(centre(boss) - engine::Vec2(400.f, 200.f));
    frames(1);
    EXPECT_EQ(count<cEnBullet>(), bullets + 3) << "a fan of three";
    EXPECT_GE(boss->fireTimer, 0.4f);
    EXPECT_LE(boss->fireTimer, 1.5f);
    EXPECT_LT(std::fabs(velocity(boss).x), 0.1f * 700.f * kFrame) << "it stands while it spits: no walking";
    skullAway();
    boss->statusTimer = 0.01f;
    frames(1);
    EXPECT_EQ(boss->status, BorovRise);
    EXPECT_FLOAT_EQ(motor(boss), cBossPatrol::kMotorCalm);
    // `runFor` gives -1 when the limit passes, so 0 or more means the patrol came back within 600
    // frames, or 10 s.
    EXPECT_GE(runFor([&] { return boss->status == BorovPatrol; }, 600), 0);
}

TEST_F(BoarTest, LandingWhileItSinksItStandsFiveSecondsWithoutAShake) {
    cEnB_Borov* boss = fighting();
    boss->setEnemyStatus(BorovSink);
    // The limit of 60 frames is 1 s, less than the 1.3 s of sinking, so only the landing can end
    // the status here.
    EXPECT_GE(runFor([&] { return boss->status != BorovSink; }, 60), 0);
    ASSERT_EQ(boss->status, BorovSpit) << "it reached the ground";
    // Two frames of slack, because the landing may fall before or after the timer's step in a
    // frame.
    EXPECT_NEAR(boss->statusTimer, cEnB_Borov::kSpitTime - kFrame, 2 * kFrame);
    EXPECT_EQ(plays("trap_fall"), 0) << "no landing sound";
}

struct Touching {
    const char* label;
    int status;
    int fixture;
    float above;  // the skull's height over the boar's centre (pixels)
    bool dies;
    int hurt;
};

void PrintTo(const Touching& t, std::ostream* os) { *os << t.label; }

// Adds only the parameter interface, since `BoarTest` already brings the test base class and
// `TestWithParam` would bring a second one.
class BoarTouchTest : public BoarTest, public ::testing::WithParamInterface<Touching> {};

TEST_P(BoarTouchTest, TusksKillABackStompHurtsInAnyStatus) {
    const Touching& t = GetParam();
    cEnB_Borov* boss = fighting();
    // Written to the field with no frame run afterwards, so the contact meets exactly this status.
    boss->status = t.status;
    pinSkull(centre(boss) + engine::Vec2(0.f, t.above));
    touch(boss, skull(), t.fixture);
    EXPECT_EQ(skullDied(), t.dies);
    EXPECT_EQ(boss->life, 30 - t.hurt);
}

// At height 90 the fixture decides: body hurts the boar, tusks kill the skull, side sensor does
// nothing. At -30 the body does neither.
const Touching kTouching[] = {
    {"tusks_patrolling", BorovPatrol, cBossPatrol::FixDeadly, 0.f, true, 0},
    {"tusks_spitting", BorovSpit, cBossPatrol::FixDeadly, 90.f, true, 0},
    {"back_patrolling", BorovPatrol, cBossPatrol::FixBody, 90.f, false, 1},
    {"back_sinking", BorovSink, cBossPatrol::FixBody, 90.f, false, 1},
    {"back_spitting", BorovSpit, cBossPatrol::FixBody, 90.f, false, 1},
    {"belly_spitting", BorovSpit, cBossPatrol::FixBody, -30.f, false, 0},
    {"side_sensor", BorovPatrol, cBossPatrol::FixLeft, 90.f, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Contacts, BoarTouchTest, ::testing::ValuesIn(kTouching),
                         [](const ::testing::TestParamInfo<Touching>& i) { return std::string(i.param.label); });

TEST_F(BoarTest, FlyingBonesOnItsBodyHurtItOnceTheFightIsOn) {
    cEnB_Borov* boss = placed();
    touch(boss, bone(centre(boss)), cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 30) << "before the fight";
    pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
    frames(1);
    skullAway();
    cEnBullet* b = bone(centre(boss));
    touch(boss, b, cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 29);
    EXPECT_EQ(b->status, BulletCreate);
}

TEST_F(BoarTest, ItsEyesFollowTheSkull) {
    cEnB_Borov* boss = fighting();
    ASSERT_GE(boss->picture->pictures.size(), 3u);
    cPicture* eye = boss->picture->pictures[1];
    ASSERT_NE(eye->sprite, nullptr);
    pinSkull(centre(boss) + engine::Vec2(600.f, 0.f));
    frames(1);
    const float right = eye->sprite->getPosition().x;
    pinSkull(centre(boss) - engine::Vec2(600.f, 0.f));
    frames(1);
    const float left = eye->sprite->getPosition().x;
    // The skull is level with the boar's centre both times, so the eye shifts by its full radius
    // to each side, two radii in all.
    EXPECT_NEAR(right - left, 2.f * cEnB_Borov::kEyeRadius, 1.f);
    EXPECT_NEAR(right, eye->pos.x + cEnB_Borov::kEyeRadius, 1.f);
}

}  // namespace
