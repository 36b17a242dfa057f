// The ogre in the boss hall: its patrol sinks slowly to the ground and runs along it with the
// saw going, then rises; its clip follows each status and the way it goes; only while it
// sinks or runs its body kills; it fires a rocket aimed from its middle or throws a sword,
// pausing after a new kind of attack.
#include <cmath>

#include "BossFixture.h"
#include "widgets/cAnimateClip.h"
#include "entities/bosses/cBossPatrol.h"
#include "entities/bosses/cEnB_Ogr.h"
#include "entities/traps/cEnGravity.h"

using namespace bosstest;

namespace {

// Puts an ogre into each status by running its timers down or writing its fields, then checks its
// movement, its clip, its contacts and its attacks. `placed` gives a waiting boss; `fighting`
// starts the fight and pushes both attack timers far ahead, so that no chance shot disturbs a
// test. Movement tests step the board, while the contact and attack tests call the boss directly
// and read the outcome at once. `step` turns the clip's current index into a name, which is how
// the tests see what is being shown.
class OgreTest : public BossFixture {
protected:
    cEnB_Ogr* placed() {
        skullAway();
        cEnB_Ogr* boss = place<cEnB_Ogr>(engine::Vec2(1000.f, 300.f), "boss_ogr", LineOgr);
        EXPECT_NE(boss, nullptr);
        return boss;
    }
    // The skull has to be near for the one frame that starts the fight; the timers are set only
    // after it, once the patrol has begun.
    cEnB_Ogr* fighting() {
        cEnB_Ogr* boss = placed();
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, OgrPatrol);
        boss->attackTimer = 1000.f;  // no attacks unless a test asks
        boss->attackKindTimer = 1000.f;
        return boss;
    }
    // Gives an empty name when there is no clip or the index is out of range, so a comparison
    // fails instead of reading past the steps.
    static std::string step(const cEnB_Ogr* boss) {
        const cAnimateClip* clip = boss->animateClip;
        if (!clip || clip->currentStep < 0 || clip->currentStep >= clip->getStepCount()) return "";
        return clip->scenario.steps[static_cast<size_t>(clip->currentStep)].name;
    }
    float motor(cEnB_Ogr* boss) const {
        return static_cast<b2RevoluteJoint*>(boss->joints.front())->GetMotorSpeed();
    }
    b2Vec2 velocity(cEnB_Ogr* boss) const { return boss->getBody()->GetLinearVelocity(); }
};

TEST_F(OgreTest, ItSinksRunsWithItsSawAndRisesBackToItsHeight) {
    // Not `fighting`, because the clip shown before the fight is checked first.
    cEnB_Ogr* boss = placed();
    EXPECT_EQ(step(boss), "ogr_move") << "waiting, it walks";
    pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
    frames(1);
    skullAway();
    ASSERT_EQ(boss->status, OgrPatrol);
    ASSERT_EQ(boss->joints.size(), 2u);
    boss->statusTimer = 0.01f;
    // The first frame ends the patrol and loads the full sinking time; the second moves the boss
    // and takes 1/60 s off it, hence the `kSinkTime - kFrame` below.
    frames(2);
    ASSERT_EQ(boss->status, OgrSink);
    EXPECT_EQ(step(boss), "ogr_attack");
    EXPECT_NEAR(velocity(boss).y, -700.f * kFrame, 1e-3f) << "a steady descent, not a fall";
    EXPECT_NEAR(velocity(boss).x, 0.f, 1e-3f);
    EXPECT_NEAR(boss->statusTimer, cEnB_Ogr::kSinkTime - kFrame, 1e-4f);
    // Its 2 s of sinking run out before it lands: it runs anyway.
    const int saws = plays("trap_saw");
    boss->statusTimer = 0.01f;
    frames(1);
    ASSERT_EQ(boss->status, OgrRun);
    EXPECT_GT(cBossFrame::bodyPos(boss).y, 200.f) << "still in the air";
    EXPECT_FLOAT_EQ(motor(boss), cBossPatrol::kMotorFast);
    EXPECT_GE(boss->statusTimer, 4.f);
    EXPECT_LE(boss->statusTimer, 12.f);
    EXPECT_EQ(step(boss), boss->direction == 1 ? "ogr_attack" : "ogr_attack_l");
    // The run's speed shows on the body one frame after the status changes: 1.2 * 700 / 60 = 14
    // m/s, either way.
    frames(1);
    EXPECT_NEAR(std::fabs(velocity(boss).x), 1.2f * 700.f * kFrame, 1e-3f);
    EXPECT_EQ(plays("trap_saw"), saws + 1) << "the saw starts with the run (heard from the next frame)";
    boss->statusTimer = 0.01f;
    // Again one frame to run the timer out and one more in the new status.
    frames(2);
    EXPECT_EQ(boss->status, OgrRise);
    EXPECT_FLOAT_EQ(motor(boss), cBossPatrol::kMotorCalm);
    EXPECT_EQ(step(boss), "ogr_move");
    EXPECT_GE(runFor([&] { return boss->status == OgrPatrol; }, 600), 0) << "it rises back to its height";
    EXPECT_GT(cBossFrame::bodyPos(boss).y, 300.f);
    EXPECT_GE(boss->statusTimer, 4.f);
}

TEST_F(OgreTest, LandingWhileItSinksStartsTheRunAtOnce) {
    cEnB_Ogr* boss = fighting();
    boss->setEnemyStatus(OgrSink);
    EXPECT_GE(runFor([&] { return boss->status != OgrSink; }, 60 * 3), 0);
    EXPECT_EQ(boss->status, OgrRun) << "it reached the ground before its 2 s ran out";
    // The ogre was placed at a height of 300, so this shows that it really came down.
    EXPECT_LT(cBossFrame::bodyPos(boss).y, 300.f);
}

TEST_F(OgreTest, TheClipFollowsTheWayItGoes) {
    cEnB_Ogr* boss = fighting();
    // Serves only as the other side of the contact; no frame runs after it is placed.
    cEntity* wall = place<cEntity>(centre(boss), "wall", LineEntity);
    ASSERT_NE(wall, nullptr);
    struct Case {
        int status;
        int fixture;
        int direction;
        const char* step;
    };
    // A touch on the left sensor gives direction 1, on the right one 0. Only the run has a clip
    // for each way; patrol and rise keep `ogr_move` for both.
    const Case cases[] = {
        {OgrRun, cBossPatrol::FixLeft, 1, "ogr_attack"},
        {OgrRun, cBossPatrol::FixRight, 0, "ogr_attack_l"},
        {OgrPatrol, cBossPatrol::FixLeft, 1, "ogr_move"},
        {OgrRise, cBossPatrol::FixRight, 0, "ogr_move"},
    };
    for (const Case& c : cases) {
        boss->status = c.status;
        // Starts from the opposite direction, so the expected one can only come from the contact:
        // for 1 it starts at 0.
        boss->direction = 1 - c.direction;
        touch(boss, wall, c.fixture);
        EXPECT_EQ(boss->direction, c.direction) << c.status;
        // Read with no frame in between, so the clip has to change within the contact itself.
        EXPECT_EQ(step(boss), c.step) << c.status;
    }
}

struct Deadliness {
    const char* label;
    int status;
    bool kills;
};

void PrintTo(const Deadliness& d, std::ostream* os) { *os << d.label; }

class OgreBodyTest : public OgreTest, public ::testing::WithParamInterface<Deadliness> {};

TEST_P(OgreBodyTest, ItsBodyKillsOnlyWhileItSinksOrRuns) {
    cEnB_Ogr* boss = fighting();
    // The field is written directly, so all four rows share the same start and differ only in
    // status.
    boss->status = GetParam().status;
    touch(boss, skull(), cBossPatrol::FixBody);
    EXPECT_EQ(skullDied(), GetParam().kills);
    EXPECT_EQ(boss->life, 30) << "the skull never hurts it";
}

const Deadliness kDeadliness[] = {
    {"patrolling", OgrPatrol, false}, {"sinking", OgrSink, true}, {"running", OgrRun, true}, {"rising", OgrRise, false}};

INSTANTIATE_TEST_SUITE_P(Statuses, OgreBodyTest, ::testing::ValuesIn(kDeadliness),
                         [](const ::testing::TestParamInfo<Deadliness>& i) { return std::string(i.param.label); });

TEST_F(OgreTest, OnlyFlyingBonesOnItsBodyHurtItAndNotBeforeTheFight) {
    cEnB_Ogr* boss = placed();
    cEnBullet* early = bone(centre(boss));
    touch(boss, early, cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 30) << "before the fight";
    // An ignored bone flies on; one that hits is set to `BulletCreate`, as the loop below checks.
    EXPECT_EQ(early->status, BulletMove);
    pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
    frames(1);
    skullAway();
    for (int status : {OgrPatrol, OgrSink, OgrRun, OgrRise}) {
        boss->status = status;
        // Read anew in each round, since every hit takes one life: 30 falls to 26 over the four
        // statuses.
        const int before = boss->life;
        cEnBullet* b = bone(centre(boss));
        touch(boss, b, cBossPatrol::FixBody);
        EXPECT_EQ(boss->life, before - 1) << status;
        EXPECT_EQ(b->status, BulletCreate) << "dropped to be collected again";
        // A second, fresh bone, because the first has already been dropped by its hit.
        touch(boss, bone(centre(boss)), cBossPatrol::FixLeft);
        EXPECT_EQ(boss->life, before - 1) << "not on a side sensor";
    }
}

TEST_F(OgreTest, ANewKindOfAttackWaitsFiveSecondsThenRocketsOrSwordsWithTheirPauses) {
    cEnB_Ogr* boss = fighting();
    float dt = kFrame;
    // Both timers at zero make a new kind and an attack due together; the new kind wins and only
    // sets the pause.
    boss->attackKindTimer = 0.f;
    boss->attackTimer = 0.f;
    const int bullets = count<cEnBullet>(), swords = count<cEnGravity>();
    // Called directly instead of through board frames, so nothing else moves or fires and the
    // counts stay exact.
    boss->Attack(dt);
    EXPECT_FLOAT_EQ(boss->attackTimer, cEnB_Ogr::kNewKindPause) << "a new kind does not attack at once";
    EXPECT_GE(boss->attackKindTimer, 6.f);
    EXPECT_LE(boss->attackKindTimer, 13.f);
    EXPECT_EQ(count<cEnBullet>(), bullets);
    EXPECT_EQ(count<cEnGravity>(), swords);

    // Keeps the kind from being drawn again, so the one written next is used: 1 fires a rocket, 0
    // throws a sword.
    boss->attackKindTimer = 100.f;
    boss->attackKind = 1;
    boss->attackTimer = 0.f;
    pinSkull(centre(boss) + engine::Vec2(-400.f, 0.f));
    boss->Attack(dt);
    ASSERT_EQ(count<cEnBullet>(), bullets + 1);
    EXPECT_FLOAT_EQ(boss->attackTimer, cEnB_Ogr::kRocketPause);
    cEnBullet* rocket = last<cEnBullet>();
    EXPECT_EQ(rocket->status, BulletHoming);
    // No frame has moved the rocket yet, so its place is still where it was launched.
    const engine::Vec2 from = cBossFrame::bodyPos(rocket);
    EXPECT_NEAR(from.x, centre(boss).x, 2.f);
    EXPECT_NEAR(from.y, centre(boss).y + 100.f, 2.f) << "it leaves above its middle";

    boss->attackKind = 0;
    // The rocket has just loaded its own pause, which would hold the sword back.
    boss->attackTimer = 0.f;
    boss->Attack(dt);
    EXPECT_EQ(count<cEnGravity>(), swords + 1);
    EXPECT_FLOAT_EQ(boss->attackTimer, cEnB_Ogr::kSwordPause);
    // Still only the rocket: the sword is counted as a `cEnGravity`, not as a bullet.
    EXPECT_EQ(count<cEnBullet>(), bullets + 1);
}

}  // namespace
