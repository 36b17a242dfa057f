// The rolling boss, the flying fire-spitter, the summoner and the charging bull in the boss
// hall: when each can be hurt, what a bone does when it cannot, the rolling boss's turns and
// stuck reversal, the flyer's spin, the summoner's draws and the bull's rage and drop.
#include <cmath>

#include "BossFixture.h"
#include "entities/bosses/cEnBabaYaga.h"
#include "entities/bosses/cEnBik.h"
#include "entities/bosses/cEnBoss.h"
#include "entities/bosses/cEnBossTwo.h"
#include "entities/enemies/cEnEnemy.h"
#include "entities/enemies/cEnGolem.h"
#include "entities/traps/cEnGravity.h"
#include "entities/enemies/cEnSpider.h"
#include "engine/Random.h"

using namespace bosstest;

namespace {

class RollingBossTest : public BossFixture {
protected:
    // A rolling boss in the middle of the hall, its fight started, the skull away.
    cEnBoss* fighting() {
        skullAway();
        cEnBoss* boss = place<cEnBoss>(engine::Vec2(1000.f, 64.f), "boss_roll", LineBoss);
        EXPECT_NE(boss, nullptr);
        frames(20);
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, BossRollRight);
        return boss;
    }
};

TEST_F(RollingBossTest, ABoneWhileItRollsFizzlesAndIsNotLost) {
    cEnBoss* boss = fighting();
    cEnBullet* b = bone(centre(boss));
    // Sounds are compared with the count from before the touch, and again after frames have run,
    // because the sound is not played within touch().
    const int fails = plays("enemy_fail");
    touch(boss, b);
    EXPECT_EQ(boss->life, 2);
    EXPECT_EQ(b->status, BulletCreate) << "stopped, so it drops and can be picked up";
    EXPECT_TRUE(inLevel(b));
    EXPECT_EQ(plays("enemy_fail") - fails, 0) << "the sound starts next frame";
    frames(2);
    EXPECT_EQ(plays("enemy_fail") - fails, 1);
}

TEST_F(RollingBossTest, TheSkullItRollsIntoDies) {
    cEnBoss* boss = fighting();
    touch(boss, skull());
    EXPECT_TRUE(skullDied());
}

TEST_F(RollingBossTest, TiredItIsHurtByAStompFromAboveOrABoneButNotFromBelow) {
    struct Case {
        const char* label;
        bool bone;
        float skullDy;  // skull above (+) or below (-) the boss's centre
        int life;
    };
    // The boss starts with 2 lives. Skull or bone, a hit that counts leaves 1, and the middle row
    // stays at 2 because the skull is below the centre. For the bone the skull's height plays no
    // part.
    const Case cases[] = {{"stomp", false, 40.f, 1}, {"from below", false, -10.f, 2}, {"bone", true, 0.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cEnBoss* boss = fighting();
        boss->setEnemyStatus(BossTired);
        pinSkull(centre(boss) + engine::Vec2(0.f, c.skullDy));
        if (c.bone) touch(boss, bone(centre(boss)));
        else touch(boss, skull());
        EXPECT_EQ(boss->life, c.life);
        EXPECT_FALSE(skullDied());
        if (c.life == 1) {
            // At least one frame must pass in BossHurt, and no more than 120. Whole engine frames
            // are run because the clip is a picture animation, which the board's own update does
            // not advance.
            EXPECT_EQ(boss->status, BossHurt);
            // The blow shakes it; when its clip is over it rolls on the way it rolled.
            EXPECT_GE(liveUntil([&] { return boss->status != BossHurt; }, 120), 1);
            EXPECT_EQ(boss->status, BossRollRight);
        } else {
            EXPECT_EQ(boss->status, BossTired);
        }
        board->AddEntityForDeleteFromLevel(boss);
        frames(1);
    }
}

TEST_F(RollingBossTest, ItTurnsAtItsMarkedWallsAndTiresAfterItsPatrol) {
    cEnBoss* boss = fighting();
    boss->patrolTimer = 1000.f;
    ASSERT_GE(liveUntil([&] { return boss->status == BossRollLeft; }, 60 * 20), 0) << "the right wall (1234) turns it";
    EXPECT_GT(centre(boss).x, 1500.f);
    // This wait is longer, 30 s against 20, because the boss now crosses from the right wall to
    // the left and not just from the middle.
    ASSERT_GE(liveUntil([&] { return boss->status == BossRollRight; }, 60 * 30), 0) << "the left wall (5678) turns it";
    EXPECT_LT(centre(boss).x, 500.f);
    boss->patrolTimer = 0.05f;
    frames(5);
    EXPECT_EQ(boss->status, BossTired);
    // The 0.05 s last about 3 of the 5 frames, so the tired timer has already lost a few
    // hundredths of a second; the tolerance of 0.1 s covers that.
    EXPECT_NEAR(boss->statusTimer, cEnBoss::kTiredTime, 0.1f) << "tired for 7 s";
}

TEST_F(RollingBossTest, StuckForASecondItReversesWhicheverWayItRolls) {
    const eEnBossStatuse ways[] = {BossRollRight, BossRollLeft};
    for (eEnBossStatuse way : ways) {
        SCOPED_TRACE(way);
        cEnBoss* boss = fighting();
        // Neither tiring nor a jump may come between, so that being stuck is the only thing that
        // can change the status.
        boss->patrolTimer = 1000.f;
        boss->jumpTimer = 1000.f;
        boss->setEnemyStatus(way);
        // Held where it is, it cannot move 20 pixels.
        boss->getBody()->SetType(b2_staticBody);
        // 55 frames are 0.92 s and the 15 more make 1.17 s, so the checks stand on both sides of
        // the one-second mark, and well before another second could turn it back.
        frames(55);
        EXPECT_EQ(boss->status, way) << "not before a second";
        frames(15);
        EXPECT_EQ(boss->status, way == BossRollRight ? BossRollLeft : BossRollRight);
        board->AddEntityForDeleteFromLevel(boss);
        frames(1);
    }
}

// --- the flyer ---

class FlyerTest : public BossFixture {
protected:
    cEnBossTwo* fighting() {
        skullAway();
        cEnBossTwo* boss = place<cEnBossTwo>(engine::Vec2(1000.f, 300.f), "boss_flyer", LineBossTwo, 0,
                                             engine::Vec2(300.f, 100.f));
        EXPECT_NE(boss, nullptr);
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, BossTwoFly);
        return boss;
    }
};

TEST_F(FlyerTest, TheBoneThatFindsItsHitCounterSpentSpinsItOnlyWhileItFlies) {
    struct Case {
        const char* label;
        int status;
        int counter;
        int life;
        int after;
    };
    // A counter of 1 survives the hit without a spin, while 0 and -2 both start one, so the
    // condition is zero or below and not zero alone. While aiming the boss is not hit at all and
    // keeps its 12 lives; while spinning it loses one but stays in its spin.
    const Case cases[] = {
        {"counter left", BossTwoFly, 1, 11, BossTwoFly},
        {"counter spent", BossTwoFly, 0, 11, BossTwoSpin},
        {"counter below", BossTwoFly, -2, 11, BossTwoSpin},
        {"aiming: passes", BossTwoAim, 0, 12, BossTwoAim},
        {"spinning", BossTwoSpin, 0, 11, BossTwoSpin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cEnBossTwo* boss = fighting();
        boss->status = c.status;
        boss->hitCounter = c.counter;
        cEnBullet* b = bone(centre(boss));
        touch(boss, b);
        EXPECT_EQ(boss->life, c.life);
        EXPECT_EQ(boss->status, c.after);
        EXPECT_EQ(b->status, c.life < 12 ? BulletCreate : BulletMove);
        board->AddEntityForDeleteFromLevel(boss);
        frames(1);
    }
}

TEST_F(FlyerTest, SpinningItDropsSwordsThenFliesOnUpright) {
    cEnBossTwo* boss = fighting();
    boss->hitCounter = 0;
    touch(boss, bone(centre(boss)));
    ASSERT_EQ(boss->status, BossTwoSpin);
    EXPECT_EQ(count<cEnGravity>(), 0);
    // 185 frames are 3.08 s, just enough for the first sword. The 305 below bring the total to
    // 490, or 8.17 s, by which time the spin is over and a new hit counter from 8 to 12 is set.
    frames(60 * 3 + 5);
    EXPECT_GE(count<cEnGravity>(), 1) << "the first sword after 3 s";
    EXPECT_GT(std::fabs(boss->getBody()->GetAngularVelocity()), 0.f);
    frames(60 * 5 + 5);
    EXPECT_EQ(boss->status, BossTwoFly);
    EXPECT_GE(boss->hitCounter, 8);
    EXPECT_LE(boss->hitCounter, 12);
    EXPECT_FLOAT_EQ(boss->getBody()->GetAngle(), 0.f);
}

TEST_F(FlyerTest, AfterItsPatrolItSpitsAFireballAtTheSkull) {
    cEnBossTwo* boss = fighting();
    boss->patrolTimer = 0.01f;
    frames(2);
    ASSERT_EQ(boss->status, BossTwoAim);
    EXPECT_EQ(boss->picture->fixedFrame, 1);
    // Counted once the aim has begun, so the one new bullet shows that the shot comes later in the
    // aim, within 20 frames, and not at its start.
    const int before = count<cEnBullet>();
    frames(20);
    EXPECT_EQ(boss->status, BossTwoFly);
    EXPECT_EQ(count<cEnBullet>(), before + 1);
    cEnBullet* shot = last<cEnBullet>();
    EXPECT_EQ(shot->status, BulletMoveDir);
    EXPECT_LT(shot->direction.x, 0.f) << "towards the skull on the left";
}

// --- the summoner ---

class SummonerTest : public BossFixture {
protected:
    cEnBabaYaga* fighting() {
        skullAway();
        cEnBabaYaga* boss = place<cEnBabaYaga>(engine::Vec2(1000.f, 300.f), "boss_witch", LineBabaYaga, 0,
                                               engine::Vec2(300.f, 100.f));
        EXPECT_NE(boss, nullptr);
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, BabaYagaFly);
        return boss;
    }
};

TEST_F(SummonerTest, UnseenItCannotBeHitAndNothingCollidesWithIt) {
    cEnBabaYaga* boss = fighting();
    cEnBullet* b = bone(centre(boss));
    touch(boss, b);
    EXPECT_EQ(boss->life, 30);
    EXPECT_EQ(b->status, BulletMove) << "the bone flies on";
    // Every fixture that is not a sensor must have a mask of 0, which in Box2D matches no
    // category. Sensors are passed over, since they make no solid contact anyway.
    for (b2Fixture* f = boss->getBody()->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) {
            EXPECT_EQ(f->GetFilterData().maskBits, 0);
        }
    }
    boss->statusTimer = 0.01f;
    frames(2);
    ASSERT_EQ(boss->status, BabaYagaCast);
    for (b2Fixture* f = boss->getBody()->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) {
            EXPECT_NE(f->GetFilterData().maskBits, 0);
        }
    }
    touch(boss, bone(centre(boss)));
    EXPECT_EQ(boss->life, 29) << "casting, it is seen and hit";
}

TEST_F(SummonerTest, EverySummonDrawsItsThreeChoicesInOrder) {
    cEnBabaYaga* boss = fighting();
    int spiderOverGolem = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        // The expected summon is worked out beforehand by making the draws that attack() makes, in
        // the same order: the next summon time, then the golem, then the spider. The first result
        // is thrown away, but leaving the call out would shift the other two.
        engine::Random::randInt();  // the next summon time
        // Both choices hold for remainders 0 to 29. With 12 and 45 a golem comes, with 45 and 12
        // or 12 and 12 a spider, and with 45 and 45 a plain enemy.
        const bool golem = engine::Random::randInt() % 100 <= 29;
        const bool spider = engine::Random::randInt() % 100 < 30;
        spiderOverGolem += golem && spider;
        // Seeding again rewinds the generator, so attack() draws the same numbers; a draw added
        // between here and the call would put them out of step.
        engine::Random::seed(seed);
        boss->summonTimer = -1.f;
        float dt = 0.f;
        const int enemies = count<cEnEnemy>(), golems = count<cEnGolem>(), spiders = count<cEnSpider>();
        boss->attack(dt);
        // Exactly one creature comes per summon. The checks also need golems and spiders not to be
        // counted as cEnEnemy, or the last difference would be off.
        EXPECT_EQ(count<cEnSpider>() - spiders, spider ? 1 : 0);
        EXPECT_EQ(count<cEnGolem>() - golems, !spider && golem ? 1 : 0);
        EXPECT_EQ(count<cEnEnemy>() - enemies, !spider && !golem ? 1 : 0);
    }
    EXPECT_GT(spiderOverGolem, 0) << "some seed draws both, and the spider wins";
    // No seed is set for this call: at life 7 the spider must come whatever is drawn.
    boss->life = 7;
    boss->summonTimer = -1.f;
    float dt = 0.f;
    const int spiders = count<cEnSpider>();
    boss->attack(dt);
    EXPECT_EQ(count<cEnSpider>(), spiders + 1) << "low on life it always calls a spider";
}

// --- the bull ---

class BullTest : public BossFixture {
protected:
    cEnBik* fighting() {
        skullAway();
        cEnBik* boss = place<cEnBik>(engine::Vec2(1000.f, 200.f), "boss_bull", LineBik);
        EXPECT_NE(boss, nullptr);
        pinSkull(centre(boss) - engine::Vec2(500.f, 0.f));
        frames(1);
        skullAway();
        EXPECT_EQ(boss->status, BikCharge);
        return boss;
    }
};

TEST_F(BullTest, ItRagesExactlyOnceOnTheHitThatBringsItToFourteen) {
    cEnBik* boss = fighting();
    boss->setEnemyStatus(BikTired);
    // Starting at 16 puts one hit before the threshold (15, no rage), one on it (14, rage) and one
    // past it (13, no second horn).
    boss->life = 16;
    ASSERT_FALSE(boss->enraged);
    ASSERT_FALSE(boss->picture->pictures[4]->isVisible());
    touch(boss, bone(centre(boss)), cEnBik::FixBody);
    EXPECT_EQ(boss->life, 15);
    EXPECT_FALSE(boss->enraged);
    touch(boss, bone(centre(boss)), cEnBik::FixBody);
    EXPECT_EQ(boss->life, 14);
    EXPECT_TRUE(boss->enraged);
    EXPECT_TRUE(boss->picture->pictures[4]->isVisible()) << "its rage shows";
    frames(1);
    EXPECT_EQ(plays("boss_horn"), 1);
    touch(boss, bone(centre(boss)), cEnBik::FixBody);
    frames(1);
    EXPECT_EQ(boss->life, 13);
    EXPECT_EQ(plays("boss_horn"), 1) << "once only";
}

TEST_F(BullTest, OnlyTiredCanItBeHurt) {
    cEnBik* boss = fighting();
    cEnBullet* b = bone(centre(boss));
    touch(boss, b, cEnBik::FixBody);
    EXPECT_EQ(boss->life, 30);
    EXPECT_EQ(b->status, BulletCreate) << "the bone fizzles and drops";
    boss->setEnemyStatus(BikTired);
    // At 80 pixels above the centre the contact is a stomp. Besides costing a life it leaves the
    // status timer below zero, so the very next frame ends the rest with BikRise.
    pinSkull(centre(boss) + engine::Vec2(0.f, 80.f));
    touch(boss, skull(), cEnBik::FixBody);
    EXPECT_EQ(boss->life, 29) << "a stomp on its back";
    EXPECT_LT(boss->statusTimer, 0.f) << "the stomp ends its rest";
    frames(1);
    EXPECT_EQ(boss->status, BikRise);
}

TEST_F(BullTest, DroppingItCrushesTheSkullUnderItAndShakesTheGroundItLandsOn) {
    cEnBik* boss = fighting();
    boss->setEnemyStatus(BikDrop);
    pinSkull(centre(boss) + engine::Vec2(0.f, 80.f));
    touch(boss, skull(), cEnBik::FixBottom);
    EXPECT_FALSE(skullDied()) << "a skull above is not under it";
    ASSERT_GE(liveUntil([&] { return board->quakeStrength > 0.f; }, 90), 0) << "it lands on the ground";
    // The skull is moved under the bull only after the landing is seen, and the contact still
    // kills: the crush is not over the moment the ground shakes.
    pinSkull(centre(boss) - engine::Vec2(0.f, 40.f));
    touch(boss, skull(), cEnBik::FixBottom);
    EXPECT_TRUE(skullDied());
}

TEST_F(BullTest, ItChargesTheWayItsSideSensorsSetAndRisesBackAfterADrop) {
    cEnBik* boss = fighting();
    boss->statusTimer = 1000.f;
    const int start = boss->direction;
    ASSERT_GE(liveUntil([&] { return boss->direction != start; }, 60 * 10), 0) << "a wall turns it";
    // With 5 hops left the end of the charge leads to a drop, and one hop is used up, leaving 4.
    boss->statusTimer = 0.01f;
    boss->hops = 5;
    frames(2);
    ASSERT_EQ(boss->status, BikDrop);
    frames(90);
    EXPECT_EQ(boss->status, BikRise);
    EXPECT_EQ(boss->hops, 4);
    ASSERT_GE(liveUntil([&] { return boss->status == BikCharge; }, 60 * 10), 0);
    EXPECT_GT(cBossFrame::bodyPos(boss).y, 200.f) << "back above its place";
}

}  // namespace
