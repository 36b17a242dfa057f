// The patrol in the boss hall, on the witch: she cannot be hurt before the fight, drops and
// lands (rising again) or, dropping too long, dashes; she crushes the skull under her while
// she drops, turns at walls, drives her motor, and attacks in four ways.
#include <cmath>

#include "BossFixture.h"
#include "entities/bosses/cBossPatrol.h"
#include "entities/bosses/cEnB_Man.h"
#include "entities/bosses/cEnB_Nechest.h"
#include "entities/bosses/cEnB_Vedma.h"
#include "entities/enemies/cEnEnemy.h"
#include "entities/enemies/cEnGolem.h"
#include "entities/traps/cEnGravity.h"

using namespace bosstest;

namespace {

class WitchTest : public BossFixture {
protected:
    cEnB_Vedma* placed() {
        skullAway();
        cEnB_Vedma* boss = place<cEnB_Vedma>(engine::Vec2(1000.f, 300.f), "boss_vedma", LineVedma);
        EXPECT_NE(boss, nullptr);
        return boss;
    }
    // One frame with the skull 500 pixels to her left is enough to start the fight. The skull is
    // then sent off again, so that tests decide for themselves when she meets it.
    cEnB_Vedma* fighting() {
        cEnB_Vedma* boss = placed();
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, VedmaPatrol);
        boss->attackTimer = 1000.f;  // no attacks unless a test asks
        return boss;
    }
    // The cast is unchecked and front() needs a joint to be there, so this holds only while her
    // first joint is a revolute one.
    float motor(cEnB_Vedma* boss) const {
        return static_cast<b2RevoluteJoint*>(boss->joints.front())->GetMotorSpeed();
    }
};

TEST_F(WitchTest, BeforeTheFightEvenAFlyingBoneDoesNotHurtHer) {
    cEnB_Vedma* boss = placed();
    frames(10);
    ASSERT_EQ(boss->status, VedmaWait);
    cEnBullet* b = bone(centre(boss));
    touch(boss, b, cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 25);
    EXPECT_EQ(b->status, BulletMove);
    pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
    frames(1);
    skullAway();
    touch(boss, bone(centre(boss)), cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 24) << "in the fight she is";
    // The same hit on fixture 3 must leave her at 24: the damage depends on the fixture touched,
    // not only on the fight having begun.
    touch(boss, bone(centre(boss)), 3);
    EXPECT_EQ(boss->life, 24) << "only on her body";
}

TEST_F(WitchTest, DroppingTooLongSheDashesThenRises) {
    cEnB_Vedma* boss = fighting();
    ASSERT_EQ(boss->joints.size(), 2u);
    // Held in the air, the drop's 1.3 s run out before she lands.
    boss->setEnemyStatus(VedmaDrop);
    // Without gravity she cannot fall to the floor, so the drop can only end by its timer.
    boss->getBody()->SetGravityScale(0.f);
    // 75 frames at 60 a second are 1.25 s, just short of the 1.3 s limit; the 10 that follow bring
    // it to 1.42 s, just past it.
    frames(75);
    ASSERT_EQ(boss->status, VedmaDrop);
    frames(10);
    EXPECT_EQ(boss->status, VedmaDash);
    EXPECT_FLOAT_EQ(motor(boss), cBossPatrol::kMotorFast);
    // The speed is 1.2 * 700 / 60 = 14 in Box2D units. The absolute value is compared because she
    // may dash either way.
    EXPECT_NEAR(std::fabs(boss->getBody()->GetLinearVelocity().x), 1.2f * 700.f * kFrame, 1e-3f);
    boss->statusTimer = 0.01f;
    frames(2);
    EXPECT_EQ(boss->status, VedmaRise);
    EXPECT_FLOAT_EQ(motor(boss), cBossPatrol::kMotorCalm);
    EXPECT_GE(runFor([&] { return boss->status == VedmaPatrol; }, 600), 0) << "she rises back to her height";
    EXPECT_GT(cBossFrame::bodyPos(boss).y, 300.f);
}

TEST_F(WitchTest, LandingFromADropSheShakesTheGroundAndRises) {
    cEnB_Vedma* boss = fighting();
    boss->setEnemyStatus(VedmaDrop);
    // 78 frames are the whole 1.3 s of the drop. The status after it tells how the drop ended:
    // VedmaRise means she landed, VedmaDash would mean the time ran out.
    ASSERT_GE(runFor([&] { return boss->status != VedmaDrop; }, 78), 0);
    EXPECT_EQ(boss->status, VedmaRise) << "she lands within the drop's time";
    EXPECT_GT(board->quakeStrength, 0.f);
}

// Each harmless row changes one thing of the deadly one, either the skull's height or her status,
// so both conditions are shown to be needed.
TEST_F(WitchTest, DroppingSheCrushesTheSkullUnderHerButNotOneAbove) {
    struct Case {
        const char* label;
        int status;
        float dy;
        bool dies;
    };
    // The skull that dies is gone: that case comes last.
    const Case cases[] = {{"above, dropping", VedmaDrop, 90.f, false},
                          {"under, patrolling", VedmaPatrol, -40.f, false},
                          {"under, dashing", VedmaDash, -40.f, false},
                          {"under, dropping", VedmaDrop, -40.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cEnB_Vedma* boss = fighting();
        // The status is written straight into the field, so the contact is judged with that status
        // but without whatever setEnemyStatus does on entering it.
        boss->status = c.status;
        pinSkull(centre(boss) + engine::Vec2(0.f, c.dy));
        touch(boss, skull(), cBossPatrol::FixBody);
        EXPECT_EQ(skullDied(), c.dies);
        board->AddEntityForDeleteFromLevel(boss);
        if (!c.dies) frames(1);
    }
}

TEST_F(WitchTest, HerSideSensorsTurnHerAtWalls) {
    cEnB_Vedma* boss = fighting();
    boss->statusTimer = 1000.f;
    const int start = boss->direction;
    // This has to be an ASSERT: if she never turned, the wait below for her first direction would
    // succeed at once and prove nothing.
    ASSERT_GE(runFor([&] { return boss->direction != start; }, 60 * 8), 0);
    ASSERT_GE(runFor([&] { return boss->direction == start; }, 60 * 8), 0) << "and back at the other wall";
}

TEST_F(WitchTest, EachAttackKindDoesItsOwnThing) {
    struct Case {
        int kind;
        const char* label;
    };
    const Case cases[] = {{0, "rocket"}, {1, "sword"}, {2, "summon"}, {3, "fireball"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cEnB_Vedma* boss = fighting();
        // What earlier rounds spawned may still be in the level, so each round compares against
        // counts taken just before its attack. Golems are added to the enemies because a summon
        // may bring either.
        const int bullets = count<cEnBullet>(), swords = count<cEnGravity>(),
                  enemies = count<cEnEnemy>() + count<cEnGolem>();
        boss->attackKind = c.kind;
        // A long kind timer keeps the chosen kind from being replaced, and an attack timer of 0
        // makes the attack due now, in place of the 1000 s set by fighting().
        boss->attackKindTimer = 100.f;
        boss->attackTimer = 0.f;
        float dt = kFrame;
        boss->Attack(dt);
        EXPECT_GE(boss->attackTimer, 2.f);
        EXPECT_LE(boss->attackTimer, 9.f);
        // Rocket and fireball are both cEnBullet, so the count alone cannot tell them apart; the
        // status checked below does.
        EXPECT_EQ(count<cEnBullet>() - bullets, c.kind == 0 || c.kind == 3 ? 1 : 0);
        EXPECT_EQ(count<cEnGravity>() - swords, c.kind == 1 ? 1 : 0);
        EXPECT_EQ(count<cEnEnemy>() + count<cEnGolem>() - enemies, c.kind == 2 ? 1 : 0);
        if (c.kind == 0) {
            EXPECT_EQ(last<cEnBullet>()->status, BulletHoming);
        }
        if (c.kind == 3) {
            EXPECT_EQ(last<cEnBullet>()->status, BulletMoveDir);
        }
        if (c.kind == 1) {
            cEnGravity* sword = last<cEnGravity>();
            EXPECT_EQ(sword->status, GravityStatusFall) << "released";
            EXPECT_LT(sword->getBody()->GetLinearVelocity().x, 0.f) << "thrown towards the skull on the left";
        }
        board->AddEntityForDeleteFromLevel(boss);
        frames(1);
    }
}

}  // namespace

// --- the gunner ---

namespace {

class GunnerTest : public BossFixture {
protected:
    cEnB_Man* fighting() {
        skullAway();
        cEnB_Man* boss = place<cEnB_Man>(engine::Vec2(1000.f, 130.f), "boss_man", LineMan);
        EXPECT_NE(boss, nullptr);
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, ManPatrol);
        return boss;
    }
};

TEST_F(GunnerTest, ItNeverLeavesItsPatrolAndFiresFasterWhenLowOnLife) {
    cEnB_Man* boss = fighting();
    boss->statusTimer = 0.01f;
    const int rockets = count<cEnBullet>();
    frames(2);
    EXPECT_EQ(boss->status, ManPatrol) << "its patrol time running out changes nothing";
    EXPECT_EQ(count<cEnBullet>(), rockets + 1) << "its first rocket at once";
    EXPECT_EQ(last<cEnBullet>()->status, BulletHoming);
    EXPECT_GE(boss->fireTimer, 0.f);
    EXPECT_LE(boss->fireTimer, 6.f);
    boss->life = 9;
    // The negative timer makes a shot due in the next frame. At life 9 the new wait is exactly 2
    // s, instead of anything up to 6 s.
    boss->fireTimer = -1.f;
    frames(1);
    EXPECT_FLOAT_EQ(boss->fireTimer, 2.f);
    frames(60 * 10);
    EXPECT_EQ(boss->status, ManPatrol);
}

TEST_F(GunnerTest, ItsBootsKillAndBonesOnItsBodyHurt) {
    cEnB_Man* boss = fighting();
    cEnBullet* b = bone(centre(boss));
    // One bone serves for both touches. The boots cost no life and the bone can still hurt the
    // body afterwards, which takes one life and puts the bone in BulletCreate.
    touch(boss, b, cBossPatrol::FixDeadly);
    EXPECT_EQ(boss->life, 15) << "a bone on its boots";
    touch(boss, b, cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 14);
    EXPECT_EQ(b->status, BulletCreate);
    EXPECT_FALSE(skullDied());
    touch(boss, skull(), cBossPatrol::FixBody);
    EXPECT_FALSE(skullDied()) << "its body does not kill";
    touch(boss, skull(), cBossPatrol::FixDeadly);
    EXPECT_TRUE(skullDied());
}

}  // namespace

// --- the vanishing boss ---

namespace {

class VanishingBossTest : public BossFixture {
protected:
    cEnB_Nechest* fighting() {
        skullAway();
        cEnB_Nechest* boss = place<cEnB_Nechest>(engine::Vec2(1000.f, 130.f), "boss_nechest", LineNechest);
        EXPECT_NE(boss, nullptr);
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, NechestSeen);
        boss->attackTimer = 1000.f;
        return boss;
    }
    // Only the first fixture that is not a sensor is asked. In Box2D a mask of 0 matches no
    // category, so such a fixture collides with nothing unless a shared positive group index says
    // otherwise. A body with sensors alone counts as not solid.
    static bool solid(cEntity* e) {
        for (b2Fixture* f = e->getBody()->GetFixtureList(); f; f = f->GetNext())
            if (!f->IsSensor()) return f->GetFilterData().maskBits != 0;
        return false;
    }
};

TEST_F(VanishingBossTest, ItTurnsUnseenAndFasterThenSeenAgain) {
    cEnB_Nechest* boss = fighting();
    EXPECT_TRUE(solid(boss));
    EXPECT_TRUE(boss->picture->isVisible());
    boss->statusTimer = 0.01f;
    frames(2);
    ASSERT_EQ(boss->status, NechestUnseen);
    EXPECT_FALSE(solid(boss)) << "nothing collides with it";
    EXPECT_GE(boss->statusTimer, 4.f);
    EXPECT_NEAR(std::fabs(boss->getBody()->GetLinearVelocity().x), 1.2f * 700.f * kFrame, 1e-3f);
    // touch() still brings the contact about although the mask is 0, so this checks the boss's own
    // rule for a hit and not Box2D's filter.
    touch(boss, bone(centre(boss)), cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 14) << "unseen, a bone on its body still hurts";
    boss->statusTimer = 0.01f;
    frames(2);
    EXPECT_EQ(boss->status, NechestSeen);
    EXPECT_TRUE(solid(boss));
}

TEST_F(VanishingBossTest, AStompHurtsItAndTheSkullBouncesItsFeetKill) {
    cEnB_Nechest* boss = fighting();
    // At 90 pixels above the centre the contact is a stomp and costs one life; at 30 below, the
    // same contact with the same fixture costs nothing.
    pinSkull(centre(boss) + engine::Vec2(0.f, 90.f));
    touch(boss, skull(), cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 14);
    EXPECT_FALSE(skullDied());
    pinSkull(centre(boss) - engine::Vec2(0.f, 30.f));
    touch(boss, skull(), cBossPatrol::FixBody);
    EXPECT_EQ(boss->life, 14) << "from below it is no stomp";
    touch(boss, skull(), cBossPatrol::FixDeadly);
    EXPECT_TRUE(skullDied());
}

TEST_F(VanishingBossTest, ItAttacksWithRocketsAndSwordsOnly) {
    cEnB_Nechest* boss = fighting();
    const int bullets = count<cEnBullet>(), swords = count<cEnGravity>();
    for (int kind = 0; kind < 2; ++kind) {
        boss->attackKind = kind;
        boss->attackKindTimer = 100.f;
        boss->attackTimer = 0.f;
        float dt = kFrame;
        boss->Attack(dt);
    }
    EXPECT_EQ(count<cEnBullet>(), bullets + 1);
    EXPECT_EQ(count<cEnGravity>(), swords + 1);
}

}  // namespace
