// The walker, the golem, the spider and the ghost of the shipped enemy library in a real
// world, on the arena's floor (top at y = 64).
#include <cmath>

#include "bullets/ArenaFixture.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/enemies/cEnEnemy.h"
#include "entities/enemies/cEnGhost.h"
#include "entities/enemies/cEnGolem.h"
#include "entities/enemies/cEnSpider.h"

using namespace arena;

namespace {

// Holds a started level with the skull, which the tests place by hand. Some tests let Box2D find
// the contacts while frames run; others feed one contact through touch() and look at the status
// straight after it. Kills are judged by skullDied() together with the drop in lives().
class Enemies : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        startLevel("levels/lib_enemies.xml", {"levels/arena_extra.xml"});
        frames(5);
    }

    // The skull hangs still in the air at `at`, touching nothing, seen by everything near.
    void parkSkull(engine::Vec2 at = {2000.f, 700.f}) { pinSkull(at); }

    // Gives the body position in pixels. For these enemies it is the lower left corner of the
    // shape: one spawned at y = 64 stands on the floor, and the middle of a 40 px wide walker is
    // at x + 20.
    engine::Vec2 origin(cEntity* e) const { return pixels(e->getBody()->GetPosition()); }

    // Puts the skull with its bottom just inside the head sensor of an enemy whose head sensor
    // begins `headTop` pixels above its origin and is `width` wide; it falls from there.
    void dropSkullOnHead(cEntity* e, float headTop, float width) {
        // The body is made dynamic and given gravity again, because the tests pin the skull first
        // and a pinned skull would hang there instead of falling.
        b2Body* body = skullBody();
        body->SetType(b2_dynamicBody);
        body->SetGravityScale(3.f);
        const engine::Vec2 o = origin(e);
        // 22 px is the height of the skull's centre above its bottom (86 on the floor at 64), and
        // 4 px is how deep the bottom starts inside the sensor. For a walker at (3000, 64) with
        // headTop 44 and width 40 the skull goes to (3020, 134).
        moveSkull({o.x + width / 2.f, o.y + headTop + 4.f + 22.f});
    }

    // A contact reported between the entity's fixture `id` and `other`.
    static void touch(cEntity* e, int id, cGamePhisicObj* other) {
        // A missing fixture fails the test but returns just from this helper, so the test body
        // carries on. No end of contact is sent either: whatever the enemy counts for this touch
        // is not taken back here.
        cGamePhisicObj* mine = fixture(e, id);
        ASSERT_NE(mine, nullptr) << id;
        e->beginContact(other, mine, sPhisicsContact());
    }

    int lives() const { return profile->Life; }
};

// --- walker ---

TEST_F(Enemies, AWalkerWalksLeftAt450TimesDtAndAnEdgeTurnsItWithinOneFrame) {
    parkSkull({1200.f, 700.f});
    // Both start positions let the 40 px wide walker stick out 4 px over the slab: 996 is 4 px
    // left of 1000, and 1220 + 40 = 1260 is 4 px past 1256. The ground is therefore missing on the
    // side it walks towards from the first frame.
    struct {
        const char* name;
        float x;  // the slab spans 1000 .. 1256
        int start;
        int turning;
        int after;
        float vx;
    } const cases[] = {
        {"left edge", 996.f, EnemyMoveLeft, EnemyTurnRight, EnemyMoveRight, +450.f},
        {"right edge", 1220.f, EnemyMoveRight, EnemyTurnLeft, EnemyMoveLeft, -450.f},
    };
    spawn({1000.f, 300.f}, "slab", LineEntity, 0);
    for (const auto& c : cases) {
        cEnEnemy* w = spawn<cEnEnemy>({c.x, 332.f}, "enemy_walker", LineEnemy, 0);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->status, EnemyMoveLeft) << c.name;
        EXPECT_FALSE(w->facingRight);
        // A new walker starts to the left, so the right edge case has to be given its direction by
        // hand.
        w->setEnemyStatus(c.start);
        frames(1);
        EXPECT_EQ(w->status, c.turning) << c.name;
        EXPECT_TRUE(w->facingRight) << c.name;  // the turn reports facing right either way
        EXPECT_NEAR(runUntil([&] { return w->status == c.after; }, 30), 12, 1) << c.name;  // 0.2 s
        frames(1);
        // The speed is a constant times the frame time, not a plain velocity: 450 / 60 = 7.5 in
        // world units. A different frame length would change how fast the enemies walk.
        EXPECT_NEAR(w->getBody()->GetLinearVelocity().x, c.vx * kFrame, 1e-3f) << c.name;
        board->AddEntityForDeleteFromLevel(w);
        frames(1);
    }
}

TEST_F(Enemies, PatrollersWalkingUpAndDownAPlatformNeverFallOff) {
    parkSkull({1128.f, 700.f});
    spawn({1000.f, 300.f}, "slab", LineEntity, 0);
    struct {
        const char* name;
        eTypeObjectInLine type;
    } const kinds[] = {{"enemy_walker", LineEnemy}, {"enemy_spider", LineSpider}, {"enemy_golem", LineGolem}};
    // One loop serves three classes because their status numbers agree with those of cEnPatrol for
    // moving and turning. Giving one kind its own numbering would break the turn count below.
    for (const auto& k : kinds) {
        cEnPatrol* e = spawn<cEnPatrol>({1100.f, 332.f}, k.name, k.type, 0);
        ASSERT_NE(e, nullptr) << k.name;
        int turns = 0, last = e->status;
        for (int i = 0; i < 600; ++i) {
            frames(1);
            // A turn lasts several frames, so it is counted just on the frame where the status
            // changes into it.
            if (e->status != last && (e->status == cEnPatrol::PatrolTurnLeft || e->status == cEnPatrol::PatrolTurnRight))
                ++turns;
            last = e->status;
        }
        EXPECT_GE(turns, 3) << k.name;
        // The slab's top is at 300 + 32 = 332. An enemy that had slipped off an edge during the
        // 600 frames (10 s) would be found far lower.
        EXPECT_NEAR(origin(e).y, 332.f, 2.f) << k.name;
        board->AddEntityForDeleteFromLevel(e);
        frames(1);
    }
}

TEST_F(Enemies, AWalkerTurnsAtAWallButNotAtTheSkull) {
    parkSkull({1000.f, 700.f});
    spawn({880.f, 64.f}, "wall", LineEntity, 0);
    cEnEnemy* w = spawn<cEnEnemy>({1000.f, 64.f}, "enemy_walker", LineEnemy, 0);
    ASSERT_NE(w, nullptr);
    // runUntil gives the number of frames it waited, and a negative number when the limit passes
    // without the condition, so "at least 0" means that it happened in time.
    ASSERT_GE(runUntil([&] { return w->status == EnemyTurnRight; }, 120), 0);
    EXPECT_GT(origin(w).x, 905.f);
    cGamePhisicObj skullTag;
    skullTag.type = GameObjPlayer;
    // The walker is set walking left again, since a turn caused by the touch could not be told
    // from the one the wall has just caused.
    w->setEnemyStatus(EnemyMoveLeft);
    touch(w, cEnPatrol::FixWallLeft, &skullTag);
    EXPECT_EQ(w->status, EnemyMoveLeft);
}

// chkTup is called directly and no frame runs in the loop, so the picture moves by stepPixels and
// nothing else. A step of 0.3 px still counts as staying put, while 1 px counts as walking.
TEST_F(Enemies, AWalkerWhosePictureStaysPutForASecondTurnsAndOneThatMovesDoesNot) {
    parkSkull({1000.f, 700.f});
    struct {
        const char* name;
        float stepPixels;  // how far the picture moves per check
        bool turns;
    } const cases[] = {{"stuck", 0.f, true}, {"creeping", 0.3f, true}, {"walking", 1.f, false}};
    for (const auto& c : cases) {
        cEnEnemy* w = spawn<cEnEnemy>({1000.f, 64.f}, "enemy_walker", LineEnemy, 0);
        ASSERT_NE(w, nullptr);
        float dt = kFrame;
        int turnedAt = -1;
        // 90 checks are 1.5 s, half a second more than a stuck walker needs, which gives the
        // walking case time to show a wrong turn. turnedAt stays -1 when there was none.
        for (int i = 0; i < 90 && turnedAt < 0; ++i) {
            w->chkTup(dt);
            if (w->status == EnemyTurnRight) turnedAt = i;
            w->picture->pos.x -= c.stepPixels;
        }
        // One second is 60 frames, so the turn is expected at about check 61, with one check of
        // tolerance either way.
        if (c.turns) EXPECT_NEAR(turnedAt, 61, 1) << c.name;
        else EXPECT_EQ(turnedAt, -1) << c.name;
        board->AddEntityForDeleteFromLevel(w);
        frames(1);
    }
}

TEST_F(Enemies, AWalkerKillsTheSkullThatItWalksInto) {
    moveSkull({800.f, 86.f});
    cEnEnemy* w = spawn<cEnEnemy>({1000.f, 64.f}, "enemy_walker", LineEnemy, 0);
    ASSERT_NE(w, nullptr);
    const int before = lives();
    ASSERT_GE(runUntil([&] { return skullDied(); }, 120), 0);
    EXPECT_EQ(lives(), before - 1);
    EXPECT_EQ(w->contacts[cEnEnemy::FixFrontLeft], 1);
    // The skull is no obstacle to the walker: after the kill it goes on in the same direction
    // instead of turning as at a wall.
    EXPECT_EQ(w->status, EnemyMoveLeft);
}

TEST_F(Enemies, AWalkerShotInItsFirstMomentSurvivesAndLaterDies) {
    struct {
        const char* name;
        int waitFrames;
        bool dies;
    } const cases[] = {{"at 0.3 s", 18, false}, {"at 1.2 s", 72, true}};
    for (const auto& c : cases) {
        parkSkull({1000.f, 700.f});
        cEnEnemy* w = spawn<cEnEnemy>({1000.f, 64.f}, "enemy_walker", LineEnemy, 0);
        ASSERT_NE(w, nullptr);
        // The last 12 frames are kept for the bullet's flight, so that the hit falls close to the
        // named moment: 6 + 12 = 18 frames are 0.3 s, and 60 + 12 = 72 frames are 1.2 s. The
        // walker's protected time of 0.9 s lies between the two.
        frames(c.waitFrames - 12);
        const engine::Vec2 o = origin(w);
        // The bullet starts 120 px to the right of the walker's middle (origin + 20), measured
        // after the wait because the walker has moved on meanwhile.
        board->create_player_fire({o.x + 20.f + 120.f, 90.f}, "bullet_bone", 2, 2300, true, true);
        frames(12);
        EXPECT_EQ(w->status == EnemyDie, c.dies) << c.name << " " << w->invulnerableTimer;
        if (c.dies) {
            // It falls through the floor and is gone 10 s later.
            frames(60);
            EXPECT_LT(origin(w).y, 40.f) << c.name;
            EXPECT_GE(runUntil([&] { return !inLevel(w); }, 600), 0) << c.name;
        } else {
            board->AddEntityForDeleteFromLevel(w);
        }
        frames(2);
    }
}

// The column `removed` is tested for its sign alone. With 0 or more the enemy must leave the level
// by itself about 10 s after the stomp (590 to 620 frames); -1 marks the golem, which is merely
// stunned and is taken out by the test.
TEST_F(Enemies, TheSkullStompsAWalkerAndASpiderDeadAndStunsAGolem) {
    struct {
        const char* name;
        const char* entity;
        eTypeObjectInLine type;
        float headTop, width;
        int after;
        int removed;
    } const cases[] = {
        {"walker", "enemy_walker", LineEnemy, 44.f, 40.f, EnemyDie, EnemyInert},
        {"spider", "enemy_spider", LineSpider, 28.f, 64.f, SpiderDie, SpiderRemoved},
        {"golem", "enemy_golem", LineGolem, 60.f, 64.f, GolemStun, -1},
    };
    for (const auto& c : cases) {
        parkSkull({3000.f, 700.f});
        cEnPatrol* e = spawn<cEnPatrol>({3000.f, 64.f}, c.entity, c.type, 0);
        ASSERT_NE(e, nullptr) << c.name;
        frames(60);  // the walker's first 0.9 s are over
        // During the 60 frames the enemy may have changed its status, so each case is put back to
        // walking left before the skull drops.
        e->setEnemyStatus(cEnPatrol::PatrolMoveLeft);
        const int before = lives();
        const int hits = plays("enemy_hit");
        dropSkullOnHead(e, c.headTop, c.width);
        ASSERT_GE(runUntil([&] { return e->status == c.after; }, 30), 0) << c.name;
        EXPECT_EQ(lives(), before) << c.name;
        EXPECT_FALSE(skullDied()) << c.name;
        frames(1);  // the sound starts with the next sound update
        EXPECT_EQ(plays("enemy_hit"), hits + 1) << c.name;
        if (c.removed >= 0) {
            EXPECT_GE(runUntil([&] { return !inLevel(e); }, 620), 590) << c.name;
        } else {
            board->AddEntityForDeleteFromLevel(e);
            frames(1);
        }
    }
}

TEST_F(Enemies, AWalkerIsFrightfulOnlyWithItsFront) {
    parkSkull({1000.f, 700.f});
    cEnEnemy* w = spawn<cEnEnemy>({1000.f, 64.f}, "enemy_walker", LineEnemy, 0);
    ASSERT_NE(w, nullptr);
    // Walking left, the right front is harmless; walking right, the left one.
    touch(w, cEnEnemy::FixFrontRight, &skull()->bodyTag);
    w->setEnemyStatus(EnemyMoveRight);
    touch(w, cEnEnemy::FixFrontLeft, &skull()->bodyTag);
    EXPECT_FALSE(skullDied());
    // The deadly touch comes last: had the skull died earlier, the check above could not show that
    // the other two touches were harmless.
    touch(w, cEnEnemy::FixFrontRight, &skull()->bodyTag);
    EXPECT_TRUE(skullDied());
}

// Variant 1 of the walker starts asleep. The skull is first 700 px away, which must not wake it,
// then 450 px from its middle (1000 + 20), which must, on either side.
TEST_F(Enemies, ASleepingWalkerWakesNearTheSkullFrightensItAndWalksTowardsIt) {
    struct {
        const char* name;
        float skullDx;
        int walk;
        eEnPlayerStatus fright;
    } const cases[] = {{"skull on the left", -450.f, EnemyMoveLeft, PlayerStatusUgas},
                       {"skull on the right", 450.f, EnemyMoveRight, PlayerStatusUgasI}};
    for (const auto& c : cases) {
        parkSkull({1000.f + 700.f, 400.f});
        cEnEnemy* w = spawn<cEnEnemy>({1000.f, 64.f}, "enemy_walker", LineEnemy, 1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->status, EnemyWait);
        live(30);
        EXPECT_EQ(w->status, EnemyWait) << c.name;  // 700 px away
        // Asleep, a stomp does nothing to it.
        touch(w, cEnPatrol::FixHead, &skull()->bodyTag);
        EXPECT_EQ(w->status, EnemyWait);
        pinSkull({1020.f + c.skullDx, 120.f});
        live(2);
        EXPECT_EQ(w->status, EnemyWakeUp) << c.name;
        // The walker needs at least 10 frames for waking up before it walks, so a wake-up that
        // jumps straight to walking fails here.
        ASSERT_GE(liveUntil([&] { return w->status == c.walk; }, 120), 10) << c.name;
        // Once awake it has become the ordinary variant 0, the one that is spawned walking.
        EXPECT_EQ(w->kindType, 0);
        // A fright of PlayerStatusUgasI is expected to be read back as PlayerStatusUgas, so both
        // rows compare with the same status.
        EXPECT_EQ(skull()->status, c.fright == PlayerStatusUgasI ? PlayerStatusUgas : c.fright) << c.name;
        board->AddEntityForDeleteFromLevel(w);
        live(1);
    }
}

TEST_F(Enemies, TheLibrarysBoneAndBonusesSoundWhenTheSkullCollectsThem) {
    moveSkull({1000.f, 86.f});
    frames(2);
    board->create_player_fire({975.f, 91.f}, "bullet_bone", 2, 2300, true, true);
    cEnBullet* bone = last<cEnBullet>();
    ASSERT_NE(bone, nullptr);
    frames(2);
    // The shot bone is put into the status that bonuses placed by a level have, and gets a second
    // to settle before the skull is moved onto it.
    bone->setEnemyStatus(BulletCreate);
    frames(60);
    moveSkull(pixels(bone->getBody()->GetPosition()) + engine::Vec2(0.f, 10.f));
    frames(3);
    EXPECT_FALSE(inLevel(bone));
    EXPECT_EQ(profile->levelBones, 1);
    EXPECT_EQ(plays("enemy_pick"), 1);
    for (const char* name : {"bonus_bone", "bonus_wings", "bullet_bone_fly", "bullet_wings_fly"}) {
        const bool wings = std::string(name).find("wings") != std::string::npos;
        // The name picks the spawn arguments: "fly" makes it a LinePlayerBullet instead of a
        // LineBullet, and "wings" selects kind 6 instead of 3. So "bullet_wings_fly" is a
        // LinePlayerBullet of kind 6.
        const eTypeObjectInLine type = std::string(name).find("fly") != std::string::npos ? LinePlayerBullet : LineBullet;
        cEnBullet* bonus = spawn<cEnBullet>({1600.f, 110.f}, name, type, wings ? 6 : 3);
        ASSERT_NE(bonus, nullptr) << name;
        const int gives = plays("enemy_give");
        moveSkull({1600.f, 86.f});
        frames(3);
        EXPECT_FALSE(inLevel(bonus)) << name;
        EXPECT_EQ(plays("enemy_give"), gives + 1) << name;
        // The skull goes 600 px away again, so that the next bonus is spawned untouched and
        // collected after its sound count was read.
        moveSkull({1000.f, 86.f});
        frames(1);
    }
    // Three bones are the shot one picked up first plus "bonus_bone" and "bullet_bone_fly". The
    // two wings come from "bonus_wings" and "bullet_wings_fly".
    EXPECT_EQ(profile->levelBones, 3);
    EXPECT_EQ(profile->levelWings, 2);
}

// --- golem ---

TEST_F(Enemies, AGolemNeedsTwoStompsAtLeastHalfASecondApart) {
    parkSkull({3000.f, 700.f});
    cEnGolem* g = spawn<cEnGolem>({3000.f, 64.f}, "enemy_golem", LineGolem, 0);
    ASSERT_NE(g, nullptr);
    frames(2);
    touch(g, cEnPatrol::FixHead, &skull()->bodyTag);
    ASSERT_EQ(g->status, GolemStun);
    // No frame has run since the stomp, so the timer still shows its full 10 s. The same timer
    // length is what the stunned golem needs to recover in the next test.
    EXPECT_NEAR(g->hitTimer, 10.f, 1e-4f);
    frames(20);  // 0.33 s
    touch(g, cEnPatrol::FixHead, &skull()->bodyTag);
    EXPECT_EQ(g->status, GolemStun);
    // 20 + 12 = 32 frames are 0.53 s after the first stomp, just past the half second in which a
    // further hit is ignored.
    frames(12);  // past 0.5 s
    cGamePhisicObj cube;
    cube.type = GameObjCube;
    // The second hit is a cube on purpose: a golem can be finished by a falling cube as well as by
    // the skull, unlike the spider further down.
    touch(g, cEnPatrol::FixHead, &cube);
    EXPECT_EQ(g->status, GolemDie);
    EXPECT_GE(runUntil([&] { return g->status == GolemRemoved; }, 620), 590);
}

TEST_F(Enemies, AStunnedGolemWalksOnTheWayItFacedAfterTenSeconds) {
    parkSkull({3000.f, 1200.f});
    cEnGolem* g = spawn<cEnGolem>({3000.f, 64.f}, "enemy_golem", LineGolem, 0);
    ASSERT_NE(g, nullptr);
    frames(2);
    touch(g, cEnPatrol::FixHead, &skull()->bodyTag);
    ASSERT_EQ(g->status, GolemStun);
    const int woke = runUntil([&] { return g->status != GolemStun; }, 700);
    // 10 s at 60 frames a second are 600 frames. It had been facing left, so it must go on to the
    // left.
    EXPECT_NEAR(woke, 600, 2);
    EXPECT_EQ(g->status, GolemMoveLeft);
}

TEST_F(Enemies, AGolemSpitsAFireballAtTheSkullAheadAndWalksOnTheSameWay) {
    moveSkull({2300.f, 86.f});
    cEnGolem* g = spawn<cEnGolem>({3000.f, 64.f}, "enemy_golem", LineGolem, 0);
    ASSERT_NE(g, nullptr);
    // (as soon as the camera, still on the skull's old place, has it in view)
    ASSERT_GE(liveUntil([&] { return g->status == GolemFire; }, 60), 0);
    EXPECT_NEAR(g->fireCooldown, 10.f, 0.05f);
    // The entity count is taken before the shot; one entity more afterwards shows that back() of
    // the list is the fireball.
    const size_t before = board->levelEntities.size();
    const engine::Vec2 centre = pixels(g->getBody()->GetWorldCenter());
    // The golem must stay in GolemFire for at least 5 frames, so the ball does not appear at the
    // moment it sees the skull.
    ASSERT_GE(liveUntil([&] { return g->status == GolemFired; }, 120), 5);
    ASSERT_EQ(board->levelEntities.size(), before + 1);
    cEnBullet* ball = dynamic_cast<cEnBullet*>(board->levelEntities.back());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->kindType, BulletKindShot);
    EXPECT_EQ(ball->gameType, GameObjEnemy);
    EXPECT_EQ(ball->facingRight, 0);
    EXPECT_EQ(ball->speed, 920);
    const engine::Vec2 at = pixels(ball->getBody()->GetPosition());
    // The ball starts 130 px ahead of the body's centre of mass and 10 px below it. The centre was
    // read when GolemFire began, so a golem that kept walking would fail this check.
    EXPECT_NEAR(at.x, centre.x - 130.f, 1.f);  // it stands still while it spits
    EXPECT_NEAR(at.y, centre.y - 10.f, 1.f);
    live(1);
    EXPECT_NEAR(ball->getBody()->GetLinearVelocity().x, -920.f * kFrame, 1e-3f);
    // After the shot it turns "towards the right" only to walk on to the left.
    ASSERT_GE(liveUntil([&] { return g->status == GolemTurnLeft; }, 120), 0);
    EXPECT_TRUE(g->facingRight);
    ASSERT_GE(liveUntil([&] { return g->status == GolemMoveLeft; }, 30), 0);
    EXPECT_FALSE(g->facingRight);
    // The fireball kills the skull; the golem does not shoot again for 10 s.
    const int before2 = lives();
    ASSERT_GE(liveUntil([&] { return skullDied(); }, 120), 0);
    EXPECT_EQ(lives(), before2 - 1);
}

TEST_F(Enemies, AGolemDoesNotShootBehindItOrAboveItOrWhileCoolingDown) {
    // The golem stands at (3000, 64) and faces left. "Above" is 400 px ahead but 236 px up, and
    // "too far" is 2100 px ahead, while the test before shows that 700 px is near enough.
    struct {
        const char* name;
        engine::Vec2 skull;
        float cooldown;
    } const cases[] = {
        {"behind", {3500.f, 86.f}, 0.f},
        {"above", {2600.f, 300.f}, 0.f},
        {"too far", {900.f, 86.f}, 0.f},
        {"cooling down", {2600.f, 86.f}, 1.f},
    };
    for (const auto& c : cases) {
        pinSkull(c.skull);
        cEnGolem* g = spawn<cEnGolem>({3000.f, 64.f}, "enemy_golem", LineGolem, 0);
        ASSERT_NE(g, nullptr);
        // The cooldown is set before the first frame, otherwise the golem could fire at once. The
        // 30 frames use up 0.5 s of the 1 s, so it is still cooling down at the check.
        g->fireCooldown = c.cooldown;
        frames(30);
        EXPECT_EQ(g->status, GolemMoveLeft) << c.name;
        board->AddEntityForDeleteFromLevel(g);
        frames(1);
    }
}

// --- spider ---

TEST_F(Enemies, ASpiderChargesAtTheSkullAheadOnItsLevelAndItsFrontKills) {
    moveSkull({2400.f, 86.f});
    cEnSpider* s = spawn<cEnSpider>({3000.f, 64.f}, "enemy_spider", LineSpider, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_GE(runUntil([&] { return s->status == SpiderChargeLeft; }, 60), 0);
    EXPECT_FALSE(s->facingRight);
    frames(1);
    // Charging runs at 870 / 60 = 14.5 in world units, against 270 / 60 = 4.5 for the normal walk
    // checked in the next test.
    EXPECT_NEAR(s->getBody()->GetLinearVelocity().x, -870.f * kFrame, 1e-3f);
    const int before = lives();
    ASSERT_GE(runUntil([&] { return skullDied(); }, 200), 0);
    EXPECT_EQ(lives(), before - 1);
    EXPECT_EQ(s->status, SpiderChargeLeft);
}

TEST_F(Enemies, ASpiderDoesNotChargeAtASkullBehindOrAboveIt) {
    // The first place is 400 px behind the spider; the second is 400 px ahead but 236 px higher,
    // so distance alone is not what starts a charge.
    for (const engine::Vec2 at : {engine::Vec2(3400.f, 86.f), engine::Vec2(2600.f, 300.f)}) {
        pinSkull(at);
        cEnSpider* s = spawn<cEnSpider>({3000.f, 64.f}, "enemy_spider", LineSpider, 0);
        ASSERT_NE(s, nullptr);
        frames(20);
        EXPECT_EQ(s->status, SpiderMoveLeft) << at.x;
        EXPECT_NEAR(s->getBody()->GetLinearVelocity().x, -270.f * kFrame, 1e-3f);
        board->AddEntityForDeleteFromLevel(s);
        frames(1);
    }
}

TEST_F(Enemies, AChargingSpiderTurnsAtTheEdgeAndOnlyItsChargingFrontKills) {
    pinSkull({1150.f, 700.f});
    spawn({1000.f, 300.f}, "slab", LineEntity, 0);
    cEnSpider* s = spawn<cEnSpider>({1100.f, 332.f}, "enemy_spider", LineSpider, 0);
    ASSERT_NE(s, nullptr);
    frames(1);
    // The charge is forced, because the skull hanging high above the slab would not provoke one.
    s->setEnemyStatus(SpiderChargeLeft);
    touch(s, cEnSpider::FixChargeRight, &skull()->bodyTag);
    EXPECT_FALSE(skullDied());
    ASSERT_GE(runUntil([&] { return s->status == SpiderTurnRight; }, 60), 0);
    // The spider started at 1100 and the slab begins at 1000, so this shows that it ran up to the
    // edge and did not turn early.
    EXPECT_LT(origin(s).x, 1010.f);
}

TEST_F(Enemies, AHurtSpiderDiesOfTheSkullOnItsHeadOnlyAfterASecond) {
    parkSkull({3000.f, 700.f});
    cEnSpider* s = spawn<cEnSpider>({3000.f, 64.f}, "enemy_spider", LineSpider, 0);
    ASSERT_NE(s, nullptr);
    frames(1);
    s->setEnemyStatus(SpiderHurt);
    cGamePhisicObj cube;
    cube.type = GameObjCube;
    touch(s, cEnPatrol::FixHead, &skull()->bodyTag);
    touch(s, cEnPatrol::FixHead, &cube);
    EXPECT_EQ(s->status, SpiderHurt);
    // 61 frames are just over one second. The cube is tried first afterwards and must still do
    // nothing, since the skull's touch ends the test with the spider's death.
    frames(61);
    touch(s, cEnPatrol::FixHead, &cube);
    EXPECT_EQ(s->status, SpiderHurt);
    touch(s, cEnPatrol::FixHead, &skull()->bodyTag);
    EXPECT_EQ(s->status, SpiderDie);
}

TEST_F(Enemies, ASleepingSpiderWakesWithinFourHundredPixels) {
    pinSkull({1500.f, 400.f});
    cEnSpider* s = spawn<cEnSpider>({1000.f, 64.f}, "enemy_spider", LineSpider, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->status, SpiderWait);
    live(30);
    EXPECT_EQ(s->status, SpiderWait);
    // From the spider's spawn point the skull was about 602 px away (500 across, 336 up). Now it
    // is about 353 px away (300 across, 186 up), which is inside the 400 px.
    pinSkull({1300.f, 250.f});
    live(2);
    EXPECT_EQ(s->status, SpiderWakeUp);
    // The wake animation plays for 0.5 s, then it walks towards the skull.
    EXPECT_NEAR(liveUntil([&] { return s->status == SpiderMoveRight; }, 120), 30, 3);
    EXPECT_EQ(s->kindType, 0);
}

// --- ghost ---

TEST_F(Enemies, AGhostFliesPastTheSkullItsNumberOfTimesThenAttacksAndNeverCruisesAgain) {
    for (const int k : {1, 3}) {
        parkSkull({2000.f, 700.f});
        cEnGhost* g = spawn<cEnGhost>({1200.f, 700.f}, "enemy_ghost", LineGhost, 0);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->status, GhostAim);
        EXPECT_GE(g->passesLeft, 1);
        EXPECT_LE(g->passesLeft, 5);
        // The ghost comes with a number of passes from 1 to 5, as the two checks above require; it
        // is overwritten here so that the count below is exact.
        g->passesLeft = k;
        int passes = 0;
        bool counted = false;
        int frame = 0;
        // The limit of 20000 frames makes a ghost that never attacks fail the test instead of
        // hanging it.
        for (; frame < 20000 && g->status != GhostAttack; ++frame) {
            frames(1);
            // passCounted stays set for a while during a pass, so a pass is counted when the flag
            // changes from false to true between two frames.
            if (g->passCounted && !counted) ++passes;
            counted = g->passCounted;
        }
        ASSERT_EQ(g->status, GhostAttack) << k;
        EXPECT_EQ(passes, k) << "k passes, then it attacks on the next";
        const b2Vec2 v = g->getBody()->GetLinearVelocity();
        frames(1);
        // The attack may go in any direction, so the length of the velocity is checked: 670 / 60
        // is about 11.17.
        EXPECT_NEAR(g->getBody()->GetLinearVelocity().Length(), 670.f * kFrame, 1e-3f);
        (void)v;
        // The wait also ends when the ghost gives up its attack, so the two checks after it tell a
        // kill from a return to cruising.
        ASSERT_GE(runUntil([&] { return skullDied() || g->status != GhostAttack; }, 600), 0);
        EXPECT_TRUE(skullDied()) << k;
        EXPECT_EQ(g->status, GhostAttack);
        EXPECT_EQ(g->contacts[cEnGhost::FixBody], 1);
        // The level goes back to the playing status after the skull's death, before the second
        // round begins.
        board->setLevelStatus(BoardStatusPlay);
        board->AddEntityForDeleteFromLevel(g);
        frames(1);
    }
}

TEST_F(Enemies, AGhostCruisesTowardsTheSkullAndIsHarmlessUntilItAttacks) {
    parkSkull({2000.f, 700.f});
    cEnGhost* g = spawn<cEnGhost>({1000.f, 700.f}, "enemy_ghost", LineGhost, 0);
    ASSERT_NE(g, nullptr);
    frames(2);
    EXPECT_EQ(g->status, GhostCruise);
    EXPECT_TRUE(g->facingRight);
    const b2Vec2 v = g->getBody()->GetLinearVelocity();
    EXPECT_NEAR(v.x, 370.f * kFrame, 1e-3f);
    // Skull and ghost are at the same height of 700, so the whole speed of 370 / 60 must lie along
    // x.
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
    touch(g, cEnGhost::FixBody, &skull()->bodyTag);
    touch(g, cEnGhost::FixWeakSpot, &skull()->bodyTag);
    EXPECT_FALSE(skullDied());
    EXPECT_EQ(g->status, GhostCruise);
    // An inert variant does nothing at all.
    cEnGhost* inert = spawn<cEnGhost>({1500.f, 700.f}, "enemy_ghost", LineGhost, 1);
    frames(10);
    EXPECT_EQ(inert->status, GhostInert);
    EXPECT_EQ(inert->getBody()->GetLinearVelocity().Length(), 0.f);
}

TEST_F(Enemies, AnAttackingGhostDiesOfTheSkullOnItsWeakSpotAndIsRemovedAfterItsAnimation) {
    parkSkull({2000.f, 700.f});
    cEnGhost* g = spawn<cEnGhost>({1000.f, 700.f}, "enemy_ghost", LineGhost, 0);
    ASSERT_NE(g, nullptr);
    // The status is written directly, without setEnemyStatus, so that nothing but the status
    // differs from a newly spawned ghost.
    g->status = GhostAttack;
    touch(g, cEnGhost::FixWeakSpot, &skull()->bodyTag);
    EXPECT_EQ(g->status, GhostDie);
    // A dying ghost no longer harms, so a touch of its body after the weak spot was hit must leave
    // the skull alive.
    touch(g, cEnGhost::FixBody, &skull()->bodyTag);
    EXPECT_FALSE(skullDied());
    const int gone = liveUntil([&] { return !inLevel(g); }, 120);
    EXPECT_NEAR(gone, 37, 3);  // the 0.6 s of its animation
}

}  // namespace

namespace {

// Uses ArenaFixture itself, because the SetUp of Enemies has already started a level without the
// line file that places these enemies.
TEST_F(ArenaFixture, ALevelPlacesEachEnemyAwakeOrAsleepAndItsBonuses) {
    startLevel("levels/lib_enemies.xml", {"levels/arena_extra.xml"}, "levels/enemies_line.xml");
    cEnEnemy* walker = last<cEnEnemy>();
    cEnGhost* ghost = last<cEnGhost>();
    cEnGolem* golem = last<cEnGolem>();
    cEnSpider* spider = last<cEnSpider>();
    ASSERT_TRUE(walker && ghost && golem && spider);
    EXPECT_EQ(walker->gameType, GameObjEnemy);
    // The line file decides who sleeps: the walker and the spider wait, while the ghost and the
    // golem are active from the start.
    EXPECT_EQ(walker->status, EnemyWait);
    EXPECT_EQ(ghost->status, GhostAim);
    EXPECT_EQ(golem->status, GolemMoveLeft);
    EXPECT_EQ(spider->status, SpiderWait);
    int bonuses = 0;
    for (cEntity* e : board->levelEntities)
        if (cEnBullet* b = dynamic_cast<cEnBullet*>(e)) {
            ++bonuses;
            EXPECT_EQ(b->status, BulletCreate) << b->kindType;
        }
    EXPECT_EQ(bonuses, 2);
    // The joint-less templates bring every fixture the kinds look for.
    for (int id : {2, 3, 4, 6, 7, 8, 9}) EXPECT_NE(fixture(walker, id), nullptr) << id;
    for (int id : {2, 3, 4, 6, 7}) EXPECT_NE(fixture(golem, id), nullptr) << id;
    for (int id : {2, 3, 4, 5, 6, 7, 8}) EXPECT_NE(fixture(spider, id), nullptr) << id;
    for (int id : {1, 2}) EXPECT_NE(fixture(ghost, id), nullptr) << id;
    // A walker on the floor counts its ground on both sides.
    frames(3);
    // Both ground sensors have to find the floor. A walker that lacks ground on the side it walks
    // towards turns round, as the edge test shows.
    EXPECT_GE(walker->contacts[cEnPatrol::FixGroundLeft], 1);
    EXPECT_GE(walker->contacts[cEnPatrol::FixGroundRight], 1);
}

}  // namespace
