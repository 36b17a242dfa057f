// Shots, the thrown bone and the floating bonuses in a real world: the sandbox level's own
// bone and bonuses, and the arena's plain shot.
#include <cmath>

#include "ArenaFixture.h"
#include "entities/enemies/cEnBullet.h"

using namespace arena;

namespace {

// Used to wrap angle differences into the range −π to π, and as the half turn between where a
// directional shot flies and where it points.
constexpr float kPi = 3.14159265358979f;
const char* const kSandboxLib = "levels/w1_l01_lib.xml";

// Each test gets a freshly started sandbox level, with the arena's extra entities loaded on top.
// The helpers return raw pointers into the running level, so a pointer may be used only while the
// bullet is still there; after a removal, tests just ask inLevel() about it.
class Bullets : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        startLevel(kSandboxLib, {"levels/arena_extra.xml"});
        frames(10);
    }

    // The fire button, as a finger pressing it, with the joystick at rest.
    cEnBullet* throwBone() {
        // Exactly one bone, so the throw leaves 0 and picking the bone up again shows as 1.
        profile->levelBones = 1;
        const size_t before = board->levelEntities.size();
        cBoard::clickButton_fire(PictureClickDown, nullptr, nullptr, nullptr);
        // The level must have grown by exactly one entity. Otherwise back() would be something
        // older than the throw, so the caller gets null and its ASSERT_NE stops the test.
        if (board->levelEntities.size() != before + 1) return nullptr;
        return dynamic_cast<cEnBullet*>(board->levelEntities.back());
    }

    // The last two arguments of create_bullet are the spin and the direction: false with left =
    // true gives a shot that flies left without turning.
    cEnBullet* shot(engine::Vec2 at, int kind, int speed, bool left) {
        board->create_bullet(at, "test_shot", kind, speed, false, left);
        return last<cEnBullet>();
    }

    // Finds the bullet's extra contact tag with id 1, or null if it has none. Tests hand it to
    // beginContact as the bullet's own side of a touch, which stages a contact without moving any
    // bodies. The tag belongs to the bullet and goes away with it.
    static cGamePhisicObj* hitZone(cEnBullet* b) {
        for (auto& tag : b->extraTags)
            if (tag->id == 1) return tag.get();
        return nullptr;
    }
};

TEST_F(Bullets, AThrownBoneFliesLeftFromBesideTheSkullWithTheJoystickAtRest) {
    moveSkull({1500.f, 86.f});
    frames(2);
    // Taken before the throw, because the bone's start is measured from the skull's position as
    // the board knows it: 25 pixels to the left and 5 up.
    const engine::Vec2 from = board->getLastPlayerPos();
    cEnBullet* bone = throwBone();
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->kindType, BulletKindBone);
    EXPECT_EQ(bone->gameType, GameObjBullet);
    EXPECT_EQ(bone->status, BulletMove);
    EXPECT_EQ(bone->facingRight, 0);
    EXPECT_TRUE(bone->spin);
    EXPECT_EQ(bone->speed, 2300);
    const engine::Vec2 start = pixels(bone->getBody()->GetPosition());
    EXPECT_NEAR(start.x, from.x - 25.f, 1e-3f);
    EXPECT_NEAR(start.y, from.y + 5.f, 1e-3f);
    // Velocity and spin are checked after a step. At 60 frames a second, 2300 × 1/60 gives about
    // 38.3 to the left.
    frames(1);
    // velocity = speed × dt, to the left; it spins.
    EXPECT_NEAR(bone->getBody()->GetLinearVelocity().x, -2300.f * kFrame, 0.5f);
    EXPECT_GT(bone->getBody()->GetAngularVelocity(), 0.f);
    frames(5);
    EXPECT_LT(pixels(bone->getBody()->GetPosition()).x, start.x - 100.f);
    EXPECT_EQ(profile->levelBones, 0);  // passing the skull while flying collects nothing
}

TEST_F(Bullets, AThrownBoneLandsComesToRestAndIsCollectedOnceForOneBone) {
    moveSkull({3000.f, 86.f});
    frames(2);
    cEnBullet* bone = throwBone();
    ASSERT_NE(bone, nullptr);
    ASSERT_GE(runUntil([&] { return bone->landed; }, 120), 0);
    // Counted from the frame in which the bone landed, so the flight time does not matter: 0.5 s ×
    // 60 = 30 frames until it turns into something to collect.
    const int rest = runUntil([&] { return bone->status == BulletCreate; }, 120);
    EXPECT_NEAR(rest, 30, 1);  // 0.5 s after landing
    EXPECT_FALSE(bone->spin);
    frames(120);  // it rolls out on the floor
    ASSERT_TRUE(inLevel(bone));
    EXPECT_EQ(profile->levelBones, 0);
    // Ten pixels above the resting bone, close enough for the two to touch within the next frames.
    moveSkull(pixels(bone->getBody()->GetPosition()) + engine::Vec2(0.f, 10.f));
    frames(5);
    EXPECT_EQ(profile->levelBones, 1);
    EXPECT_FALSE(inLevel(bone));
    // Half a second more beside the same place shows that the one touch did not pay out twice.
    frames(30);
    EXPECT_EQ(profile->levelBones, 1);
}

TEST_F(Bullets, ABoneThatHitsAWallStopsHalfASecondLaterAndCanBeCollected) {
    pinSkull({1000.f, 600.f});
    // The bone starts 25 pixels left of the skull and 5 above it, at about (975, 605), and flies
    // left, so a wall at x = 900 is in its way almost at once. That is why 20 frames are enough
    // for the landing below.
    spawn({900.f, 500.f}, "wall", LineEntity, 0);
    frames(1);
    cEnBullet* bone = throwBone();
    ASSERT_NE(bone, nullptr);
    ASSERT_GE(runUntil([&] { return bone->landed; }, 20), 0);
    EXPECT_GT(pixels(bone->getBody()->GetPosition()).y, 500.f);  // it hit the wall, not the floor
    EXPECT_NEAR(runUntil([&] { return bone->status == BulletCreate; }, 120), 30, 1);
    frames(120);
    ASSERT_TRUE(inLevel(bone));
    // The pinned skull becomes a dynamic body again, one that gravity and contacts can move,
    // before it is sent to the bone.
    skullBody()->SetType(b2_dynamicBody);
    moveSkull(pixels(bone->getBody()->GetPosition()) + engine::Vec2(10.f, 10.f));
    frames(5);
    EXPECT_EQ(profile->levelBones, 1);
    EXPECT_FALSE(inLevel(bone));
}

TEST_F(Bullets, ABoneStoppedInFlightIsCollectedAgain) {
    moveSkull({1500.f, 86.f});
    frames(2);
    cEnBullet* bone = throwBone();
    ASSERT_NE(bone, nullptr);
    frames(3);
    bone->setEnemyStatus(BulletCreate);  // what a boss does to a bone it catches
    EXPECT_FALSE(bone->spin);
    EXPECT_EQ(bone->getBody()->GetAngularVelocity(), 0.f);
    // Three times the 30 frames that a landed bone needs to come to rest, so a timer left over
    // from the flight would have shown itself by now.
    frames(90);
    EXPECT_EQ(bone->status, BulletCreate);  // it no longer flies
    moveSkull(pixels(bone->getBody()->GetPosition()) + engine::Vec2(0.f, 10.f));
    frames(5);
    EXPECT_EQ(profile->levelBones, 1);
    EXPECT_FALSE(inLevel(bone));
}

// One floating bonus: the suffix for the test's name, the entity and kind to spawn, and the bones
// and wings the skull must hold after touching it.
struct sBonusCase {
    const char* name;
    const char* entity;
    int kind;
    int bones;
    int wings;
};

// Takes the sandbox level and helpers from Bullets and adds the parameter, so that the bonuses run
// in the same world as the shots.
class Bonuses : public Bullets, public ::testing::WithParamInterface<sBonusCase> {};

TEST_P(Bonuses, TheSkullCollectsAFloatingBonusOnce) {
    const sBonusCase& c = GetParam();
    cEnBullet* bonus = spawn<cEnBullet>({600.f, 120.f}, c.entity, LineBullet, c.kind);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->status, BulletCreate);
    // Without a touch nothing may be collected; the skull is moved to the bonus after this check.
    frames(5);
    EXPECT_EQ(profile->levelBones, 0);
    moveSkull({600.f, 90.f});
    frames(3);
    EXPECT_EQ(profile->levelBones, c.bones);
    EXPECT_EQ(profile->levelWings, c.wings);
    EXPECT_FALSE(inLevel(bonus));
    // A second later the counts must be unchanged, as the bonus pays out once.
    frames(60);
    EXPECT_EQ(profile->levelBones, c.bones);
    EXPECT_EQ(profile->levelWings, c.wings);
}

// The lambda ends each test's name in "bone" or "wings" instead of an index. Such names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sandbox, Bonuses,
                         ::testing::Values(sBonusCase{"bone", "bonus_bone", BulletKindBoneBonus, 1, 0},
                                           sBonusCase{"wings", "bonus_wings", BulletKindWingsBonus, 0, 1}),
                         [](const ::testing::TestParamInfo<sBonusCase>& param) { return std::string(param.param.name); });

TEST_F(Bullets, TwoTouchesInOneStepCollectABonusOnceAndOnlyTheSkullOrTheFlyCollect) {
    cEnBullet* bonus = spawn<cEnBullet>({3000.f, 300.f}, "test_bonus", LineBullet, BulletKindWingsBonus);
    ASSERT_NE(bonus, nullptr);
    // Bare tags with nothing but a type stand for the other side of each touch, so the contacts
    // can be given in a chosen order within one step.
    cGamePhisicObj enemy, fly, skullTag;
    enemy.type = GameObjEnemy;
    fly.type = GameObjPlayerFly;
    skullTag.type = GameObjPlayer;
    bonus->beginContact(&enemy, &bonus->bodyTag, sPhisicsContact());
    EXPECT_EQ(profile->levelWings, 0);
    EXPECT_FALSE(bonus->deleteQueued);
    // The fly's touch collects the wings and queues the bonus for removal. The skull's touch comes
    // before any frame has run, while the object still exists, and must find it already spent.
    bonus->beginContact(&fly, &bonus->bodyTag, sPhisicsContact());
    bonus->beginContact(&skullTag, &bonus->bodyTag, sPhisicsContact());
    EXPECT_EQ(profile->levelWings, 1);
    EXPECT_TRUE(bonus->deleteQueued);
    // The bonus is removed during these frames, so its fields are read before them and just the
    // sound is checked after.
    frames(2);
    EXPECT_EQ(plays("egg_crash"), 1);  // "give", heard once
}

TEST_F(Bullets, AFloatingBonusBobsInPlace) {
    cEnBullet* bonus = spawn<cEnBullet>({3000.f, 300.f}, "test_bonus", LineBullet, BulletKindWingsBonus);
    ASSERT_NE(bonus, nullptr);
    const engine::Vec2 start = pixels(bonus->getBody()->GetPosition());
    // Both ends begin at the starting height and widen frame by frame, so high - low is the whole
    // travel. One period of 2π s is about 377 frames, which 400 cover.
    float low = start.y, high = start.y;
    for (int i = 0; i < 400; ++i) {  // more than one period of 2π s
        frames(1);
        const engine::Vec2 p = pixels(bonus->getBody()->GetPosition());
        EXPECT_NEAR(p.x, start.x, 0.5f);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_GT(high - low, 20.f);   // it moves ...
    EXPECT_LT(high - low, 70.f);   // ... about 2 m up and down, no further
    EXPECT_TRUE(inLevel(bonus));
}

TEST_F(Bullets, AStraightShotKillsTheSkullOnceAndFliesOn) {
    moveSkull({1000.f, 86.f});
    frames(2);
    cEnBullet* s = shot({1300.f, 90.f}, BulletKindShot, 600, true);
    ASSERT_NE(s, nullptr);
    // A shot counts as an enemy, unlike the thrown bone, which has the type GameObjBullet.
    EXPECT_EQ(s->gameType, GameObjEnemy);
    EXPECT_EQ(s->status, BulletMove);
    frames(1);
    EXPECT_NEAR(s->getBody()->GetLinearVelocity().x, -600.f * kFrame, 1e-3f);
    // Read before the hit, so that the test does not depend on how many lives the profile starts
    // with.
    const int lives = profile->Life;
    ASSERT_GE(runUntil([&] { return skullDied(); }, 120), 0);
    EXPECT_EQ(profile->Life, lives - 1);
    EXPECT_EQ(s->status, BulletMove);
    // A second touch of the same shot does nothing, even in a level played again.
    board->setLevelStatus(BoardStatusPlay);
    // The board is back in play, so a contact through the hit zone could kill again; the shot
    // itself has to remember that it has already hit.
    cGamePhisicObj* zone = hitZone(s);
    ASSERT_NE(zone, nullptr);
    s->beginContact(&skull()->bodyTag, zone, sPhisicsContact());
    EXPECT_FALSE(skullDied());
    EXPECT_EQ(profile->Life, lives - 1);
}

TEST_F(Bullets, AShotExplodesOnAWallButNotOnAnEnemyOrASensorAndIsRemovedAfterTheExplosion) {
    pinSkull({100.f, 1500.f});
    spawn({800.f, 150.f}, "wall", LineEntity, 0);
    cEnBullet* s = shot({1300.f, 300.f}, BulletKindShot, 600, true);
    ASSERT_NE(s, nullptr);
    cGamePhisicObj* zone = hitZone(s);
    ASSERT_NE(zone, nullptr);
    cGamePhisicObj enemy, sensor;
    enemy.type = GameObjEnemy;
    sensor.type = GameObjCommon;
    sensor.isSensor = true;
    // Neither touch may end the flight: the first tag is an enemy, the second a common object that
    // is marked as a sensor.
    s->beginContact(&enemy, zone, sPhisicsContact());
    s->beginContact(&sensor, zone, sPhisicsContact());
    EXPECT_EQ(s->status, BulletMove);
    ASSERT_GE(runUntil([&] { return s->status == BulletExplosen; }, 120), 0);
    // The wall is at x = 800 and the shot comes from the right, so it must stop on the near side.
    EXPECT_GT(pixels(s->getBody()->GetPosition()).x, 820.f);  // at the wall
    frames(1);
    EXPECT_EQ(plays("egg_crash"), 1);  // "e"
    // While it explodes it still kills the skull, but it does not explode again.
    s->beginContact(&skull()->bodyTag, zone, sPhisicsContact());
    EXPECT_TRUE(skullDied());
    board->setLevelStatus(BoardStatusPlay);
    // An explosion lasts 2 s, or 120 frames, and one of them has already run for the sound check,
    // which leaves 119.
    const int gone = runUntil([&] { return !inLevel(s); }, 200);
    EXPECT_NEAR(gone, 119, 2);  // 2 s
    EXPECT_EQ(plays("egg_crash"), 1);
}

TEST_F(Bullets, AShotGoingRightIsMirroredAndSpinsWhenAskedTo) {
    pinSkull({100.f, 1500.f});
    board->create_bullet({1000.f, 300.f}, "test_shot", BulletKindShot, 600, true, false);
    cEnBullet* s = last<cEnBullet>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->facingRight, 1);
    EXPECT_TRUE(s->spin);
    frames(1);
    EXPECT_NEAR(s->getBody()->GetLinearVelocity().x, 600.f * kFrame, 1e-3f);
    // 170 × 1/60 is about 2.83 radians a second, and positive, so counter-clockwise.
    EXPECT_NEAR(s->getBody()->GetAngularVelocity(), 170.f * kFrame, 1e-3f);
    EXPECT_TRUE(s->picture->flipX);
}

TEST_F(Bullets, ADirectionalShotFliesAlongItsDirectionPointingBackwards) {
    pinSkull({100.f, 1500.f});
    board->create_bullet_dir({1000.f, 300.f}, "test_shot", BulletKindShotDir, 600, b2Vec2(0.6f, 0.8f));
    cEnBullet* s = last<cEnBullet>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->status, BulletMoveDir);
    EXPECT_FALSE(s->spin);
    frames(1);
    const b2Vec2 v = s->getBody()->GetLinearVelocity();
    // The direction (0.6, 0.8) has length 1, so the speed of 600 × 1/60 = 10 splits into 6 across
    // and 8 up.
    EXPECT_NEAR(v.x, 0.6f * 10.f, 1e-3f);
    EXPECT_NEAR(v.y, 0.8f * 10.f, 1e-3f);
    // The angle is compared without wrapping: about 0.927 + 3.142 = 4.069, not the equal angle of
    // −2.214.
    EXPECT_NEAR(s->getBody()->GetAngle(), std::atan2(0.8f, 0.6f) + kPi, 1e-4f);
}

TEST_F(Bullets, AHomingRocketPointingAwayTurnsAtMostOneAndAHalfRadiansPerSecond) {
    pinSkull({1000.f, 560.f});
    frames(1);
    board->create_bullet_dir({2000.f, 600.f}, "test_shot", BulletKindRocket, 300, b2Vec2(1.f, 0.f));
    cEnBullet* r = last<cEnBullet>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status, BulletHoming);
    float before = r->getBody()->GetAngle();  // 0: pointing away from the skull
    bool reached = false;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        b2Body* body = r->getBody();
        const float now = body->GetAngle();
        // The limit for one frame is 1.5 / 60 = 0.025 radians. Turning nearly half a circle
        // therefore takes about 125 frames, well within the 200 of the loop.
        EXPECT_LE(std::fabs(now - before), 1.5f * kFrame + 1e-4f) << i;
        const b2Vec2 v = body->GetLinearVelocity();
        // The rocket flies where its nose points. The body's angle is not kept within one turn, so
        // sine and cosine bring it into the range that atan2 returns.
        EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(std::sin(now), std::cos(now)), 1e-3f) << i;
        EXPECT_NEAR(v.Length(), 300.f * kFrame, 1e-3f);
        const engine::Vec2 p = pixels(body->GetPosition());
        // The angle from the rocket to the pinned skull; 1000 and 560 must match the pinSkull call
        // above.
        const float target = std::atan2(560.f - p.y, 1000.f - p.x);
        // The shorter way round: a target of 3.1 seen from −3.1 is 6.2 − 2π, about −0.08, not 6.2.
        const float off = std::remainder(target - now, 2.f * kPi);
        if (std::fabs(off) < 1e-3f) reached = true;
        if (reached) {
            EXPECT_LT(std::fabs(off), 0.05f) << "it stays on the skull, frame " << i;
        }
        before = now;
    }
    EXPECT_TRUE(reached);
}

TEST_F(Bullets, AHomingRocketKillsTheSkullAndExplodes) {
    moveSkull({1000.f, 86.f});
    frames(2);
    board->create_bullet_dir({1200.f, 200.f}, "test_shot", BulletKindRocket, 600, b2Vec2(-1.f, 0.f));
    cEnBullet* r = last<cEnBullet>();
    ASSERT_NE(r, nullptr);
    r->getBody()->SetTransform(r->getBody()->GetPosition(), kPi);  // launched towards the skull
    ASSERT_GE(runUntil([&] { return skullDied(); }, 200), 0);
    // Unlike the straight shot, which flies on after a kill, the rocket ends on the skull.
    EXPECT_EQ(r->status, BulletExplosen);
}

TEST_F(Bullets, AShotThatMissedEverythingIsRemovedWellOutsideTheWorld) {
    // The arena's world is 16384 x 4096 pixels; a shot flies up out of it, off screen.
    pinSkull({1000.f, 300.f});
    board->create_bullet_dir({1000.f, 400.f}, "test_shot", BulletKindShotDir, 3000, b2Vec2(0.f, 1.f));
    cEnBullet* s = last<cEnBullet>();
    ASSERT_NE(s, nullptr);
    float highest = 0.f;
    const int gone = runUntil(
        [&] {
            // Must come first: once the shot is removed, s may no longer be read. highest
            // therefore keeps the last position seen, up to one frame's flight short of the limit,
            // hence the margin of 60 pixels.
            if (!inLevel(s)) return true;
            highest = pixels(s->getBody()->GetPosition()).y;
            return false;
        },
        600);
    ASSERT_GE(gone, 0);
    EXPECT_GT(highest, 4096.f + 2048.f - 60.f);  // it flew on off screen until then
    EXPECT_LT(highest, 4096.f + 2048.f + 1.f);
    // A resting bonus far outside stays.
    cEnBullet* bonus = spawn<cEnBullet>({1000.f, 9000.f}, "test_bonus", LineBullet, BulletKindWingsBonus);
    // At y = 9000 the bonus is well beyond 4096 + 2048 = 6144, where the shot was removed.
    frames(10);
    EXPECT_TRUE(inLevel(bonus));
}

TEST_F(Bullets, ADyingBulletIsRemovedOnceItsAnimationIsOver) {
    pinSkull({100.f, 1500.f});
    // With speed 0 the shot stays where it is, so it cannot be removed for hitting something or
    // for leaving the world.
    cEnBullet* s = shot({1000.f, 300.f}, BulletKindShot, 0, true);
    ASSERT_NE(s, nullptr);
    s->setEnemyStatus(BulletDie);
    frames(2);
    EXPECT_FALSE(inLevel(s));
    s = shot({1000.f, 300.f}, BulletKindShot, 0, true);
    // The count of one covers both shots, so the first one died without this sound.
    s->fail_fire();
    frames(1);
    EXPECT_EQ(plays("egg_crash"), 1);  // "f"
}

}  // namespace
