// Landing puffs, the player's broken pieces, the pieces of a broken fly and the explosion
// pool.
#include <cmath>

#include "EffectsFixture.h"
#include "widgets/SpriteUV.h"

using fxtest::EffectsFixture;

namespace {

// These tests call the update methods directly with chosen time steps, so ages and positions can
// be worked out by hand.
class Effects : public EffectsFixture {
protected:
    // createParticle takes no speed; it reads playerSpeed from the board, so the speed has to be
    // set first.
    void land(engine::Vec2 at, float verticalSpeed) {
        board->playerSpeed = engine::Vec2(0.f, verticalSpeed);
        board->createParticle(at);
    }
};

TEST_F(Effects, OnlyAHardLandingMakesAPuff) {
    struct Case {
        float speed;
        size_t puffs;
    } cases[] = {{90.f, 0}, {-90.f, 0}, {99.9f, 0}, {100.f, 1}, {-100.f, 1}, {-2400.f, 1}, {0.f, 0}};
    for (const Case& c : cases) {
        // Without this the puffs of earlier cases would add to the count.
        board->removeAllParticles();
        land({10, 100}, c.speed);
        EXPECT_EQ(board->particleList.size(), c.puffs) << "speed " << c.speed;
    }
}

// A landing beyond the limit is ignored and does not replace an older puff. Room appears only when
// updateParticle removes one.
TEST_F(Effects, AtMostSixPuffsAtATime) {
    for (int i = 0; i < 7; ++i) land({100.f * i, 100}, -300.f);
    EXPECT_EQ(board->particleList.size(), 6u);  // the seventh within 1.3 s makes none
    // Each lives 1.3 s; one is removed per frame once its time is up.
    for (int i = 0; i < 78; ++i) board->updateParticle(1.f / 60.f);  // exactly 1.3 s
    // 78 frames of 1/60 s reach 1.3 s but do not pass it, and a puff goes only after its time is
    // passed. All six are equally old, yet the next two frames take away just one each.
    EXPECT_EQ(board->particleList.size(), 6u);
    board->updateParticle(1.f / 60.f);
    EXPECT_EQ(board->particleList.size(), 5u);
    board->updateParticle(1.f / 60.f);
    EXPECT_EQ(board->particleList.size(), 4u);
    land({0, 100}, -300.f);
    EXPECT_EQ(board->particleList.size(), 5u);
}

// The keys are placed by share of the 1.3 s lifetime, and alpha and scale are interpolated between
// the two keys around the current share.
TEST_F(Effects, APuffStartsBelowThePlayerAndFollowsItsKeys) {
    land({300, 200}, -500.f);
    ASSERT_EQ(board->particleList.size(), 1u);
    sParticleKiv* p = board->particleList[0];
    // The puff starts 44 px below the given point: 200 - 44 = 156.
    EXPECT_EQ(p->origin, engine::Vec2(300, 156));
    // The direction is checked only for length 1 and for pointing upwards, not for an exact angle.
    EXPECT_NEAR(std::hypot(p->direction.x, p->direction.y), 1.f, 1e-5);
    EXPECT_GT(p->direction.y, 0.f);
    ASSERT_EQ(p->keys.size(), 3u);
    EXPECT_EQ(p->picture->getParent(), board->objectLayer);
    EXPECT_EQ(p->picture->textureFile, board->cloudPictures[1]->textureFile);
    // The drawing order grows with x + y of the start point: 16000 + 300 + 156 = 16456.
    EXPECT_FLOAT_EQ(p->picture->sprite->getGlobalZOrder(), 16000.f + 300.f + 156.f);

    // 0.13 s: a third of the way to the 0.3 key (0.39 s).
    board->updateParticle(0.13f);
    // 0.13 of 1.3 s is a share of 0.1, a third of the way to the key at 0.3. Alpha climbs from 0
    // to 1 there and the horizontal scale from 0.1 to 1.
    EXPECT_NEAR(p->alpha, 1.f / 3.f, 1e-4);
    EXPECT_NEAR(p->scale.x, 0.1f + 0.9f / 3.f, 1e-4);
    EXPECT_EQ(p->picture->sprite->getOpacity(), static_cast<uint8_t>(p->alpha * 255.f));
    EXPECT_TRUE(p->picture->sprite->isOpacityModifyRGB());
    EXPECT_EQ(p->picture->sprite->getPosition(), p->origin + p->offset);
    // 0.845 s: half way from the 0.3 key to the end: alpha 0.5, scale (2.5, 1.5).
    board->updateParticle(0.715f);
    // The time is now 0.13 + 0.715 = 0.845 s, a share of 0.65. That is 0.35 of the 0.7 left after
    // the key, so half way.
    EXPECT_NEAR(p->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(p->scale.x, 2.5f, 1e-4);
    EXPECT_NEAR(p->scale.y, 1.5f, 1e-4);
    EXPECT_GE(p->offset.y, 0.f);  // clamped at the floor
}

// Works on a bare particle without a board. Mode 1 moves it by direction, speed and time; mode 2
// reads the offset from the keys. The rotation comes from the keys in mode 1 too.
TEST_F(Effects, ParticleMotionModes) {
    sParticleKiv p;
    p.lifetime = 2.f;
    p.speed = 10.f;
    p.direction = engine::Vec2(1.f, 0.f);
    p.gravity = engine::Vec2(0.f, -1.f);
    p.acceleration = 0.5f;
    sParticleKeys k0, k1;
    k0.time = 0.f;
    k0.offset = engine::Vec2(0, 0);
    k0.rotation = 0.f;
    k1.time = 1.f;
    k1.offset = engine::Vec2(100, -40);
    k1.rotation = 90.f;
    p.keys = {k0, k1};

    // Mode 1 without bending: straight along the direction.
    p.mode = 1;
    // Time 0.5 of 2 is a share of 0.25: the offset is 10 * 0.5 = 5 and the rotation 90 * 0.25 =
    // 22.5.
    p.math(0.5f);
    EXPECT_EQ(p.offset, engine::Vec2(5.f, 0.f));
    EXPECT_FLOAT_EQ(p.rotation, 22.5f);
    // Bending adds the total time times gravity * acceleration to the direction.
    p.accelerate = true;
    p.math(0.5f);  // time 1.0
    // The offset is worked out before the direction bends, so this step still lies on the straight
    // line. The new direction, 1.0 * -1 * 0.5 = -0.5 in y, shows only in the next step: 15 * -0.5
    // = -7.5.
    EXPECT_EQ(p.offset, engine::Vec2(10.f, 0.f));
    EXPECT_EQ(p.direction, engine::Vec2(1.f, -0.5f));
    p.math(0.5f);  // time 1.5
    EXPECT_EQ(p.offset, engine::Vec2(15.f, -7.5f));
    // The floor holds the offset up.
    p.clamp = true;
    p.floor = -2.f;
    // By now the direction has bent to -1.25 in y, so time 2.0 would give -25; the floor lifts it
    // to -2.
    p.math(0.5f);
    EXPECT_FLOAT_EQ(p.offset.y, -2.f);

    // Mode 2: the offset comes from the keys.
    sParticleKiv q = p;
    q.mode = 2;
    // The copy brings the clamp and the old time along. With the clamp still on, the expected -10
    // would be raised to the floor of -2.
    q.clamp = false;
    q.time = 0.f;
    q.math(0.5f);
    // A share of 0.25 between (0, 0) and (100, -40).
    EXPECT_EQ(q.offset, engine::Vec2(25.f, -10.f));

    // Without keys nothing moves, not even the time.
    sParticleKiv none;
    none.math(1.f);
    EXPECT_EQ(none.time, 0.f);
}

// The pool never grows. A call takes the next hidden picture, and when none is left it takes the
// last one, so a burst of explosions moves only that picture. No frame runs between the calls, so
// none becomes free.
TEST_F(Effects, TheSeventhExplosionReusesTheSixthPicture) {
    ASSERT_EQ(board->explosionPool.size(), 6u);
    for (int i = 0; i < 7; ++i) board->showExpl({10.f * (i + 1), 5.f});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(board->explosionPool[i]->pos, engine::Vec2(10.f * (i + 1), 5.f));
        EXPECT_EQ(board->explosionPool[i]->sprite->getPosition(), board->explosionPool[i]->pos);
    }
    EXPECT_EQ(board->explosionPool[5]->pos, engine::Vec2(70.f, 5.f));
    EXPECT_NE(board->explosionPool[5]->showState, ShowStateHidden);
    // All 20 calls land on the sixth picture; the fifth keeps its 50 from the first round.
    for (int i = 0; i < 20; ++i) board->showExpl({1.f, 2.f});
    EXPECT_EQ(board->explosionPool[5]->pos, engine::Vec2(1.f, 2.f));
    EXPECT_EQ(board->explosionPool[4]->pos, engine::Vec2(50.f, 5.f));
}

// The pieces are physics bodies with pictures. The world moves the bodies and updateEggPartsPos
// copies the result to the sprites, so both have to run in each frame, the step first.
TEST_F(Effects, ThePlayerBreaksIntoFlyingPieces) {
    loadLevel();
    board->lastPlayerPos = engine::Vec2(640, 320);
    const int bodiesBefore = board->world->GetBodyCount();
    board->addEggParts();
    // The first group of pieces only, each a circle of 25 px at the player.
    ASSERT_EQ(board->eggParts.size(), 3u);
    EXPECT_EQ(board->world->GetBodyCount(), bodiesBefore + 3);
    int pushed = 0;
    for (cEntity* piece : board->eggParts) {
        EXPECT_EQ(piece->getParent(), board->objectLayer);
        b2Body* body = piece->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->GetPosition().x * 32.f, 640.f, 1e-3);
        EXPECT_NEAR(body->GetPosition().y * 32.f, 320.f, 1e-3);
        const b2Fixture* f = body->GetFixtureList();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
        // 25 px over 32 gives a radius of 0.78125 in physics units.
        EXPECT_NEAR(f->GetShape()->m_radius, 25.f / 32.f, 1e-5);
        EXPECT_EQ(piece->bodyTag.type, GameObjCommon);
        if (body->GetLinearVelocity().Length() > 0.f) ++pushed;
    }
    EXPECT_EQ(pushed, 2);  // the static piece is not pushed

    for (int i = 0; i < 30; ++i) {
        board->stepPhysics(1.f / 60.f);
        board->updateEggPartsPos(1.f / 60.f);
    }
    cEntity* moving = board->eggParts[0];
    const b2Vec2 o = moving->getBody()->GetPosition();
    EXPECT_EQ(moving->picture->sprite->getPosition(), engine::Vec2(o.x * 32.f, o.y * 32.f));
    // The local order grows with x + y, shifted by 5000 and cut to a whole number, so it changes
    // as a piece flies.
    EXPECT_EQ(moving->getLocalZOrder(), static_cast<int>(o.x * 32.f + 5000.f + o.y * 32.f));

    // The extra reference keeps the piece alive after its removal, so its parent can still be
    // checked.
    moving->retain();
    board->removeEggParts();
    EXPECT_TRUE(board->eggParts.empty());
    EXPECT_EQ(board->world->GetBodyCount(), bodiesBefore);
    EXPECT_EQ(moving->getParent(), nullptr);
    moving->release();
}

// Bodies belong to the physics world, so a piece must give up its body before the board deletes
// the world.
TEST_F(Effects, TheBoardGoesWhilePiecesAndPuffsAreAbout) {
    loadLevel();
    board->lastPlayerPos = engine::Vec2(300, 300);
    board->addEggParts();
    land({300, 300}, -400.f);
    board->stepPhysics(0.1f);
    cEntity* piece = board->eggParts[0];
    // This piece outlives the board. If its body pointer were not cleared, it would point into a
    // deleted world.
    piece->retain();
    board->removeFromParent();
    board = nullptr;
    drain();
    EXPECT_EQ(piece->getBody(), nullptr);  // its body went before the world
    piece->release();
}

// Breaking the fly makes one flying piece for each part, with the position and rotation of that
// part's sprite. The pieces age by the board's statusTime, while the frame time moves them.
TEST_F(Effects, ABrokenFlyScattersItsPartsWhichFadeAndGo) {
    // A fly of two parts, each with its own picture.
    cEntity* fly = new cEntity();
    fly->autorelease();
    cPicture* look = board->cloudPictures[0];
    for (int i = 0; i < 2; ++i) {
        cEntity* part = new cEntity();
        part->autorelease();
        part->picture = cPicture::create();
        part->picture->setPicture(look);
        part->addChild(part->picture);
        part->picture->sprite->setPosition(engine::Vec2(100.f + 50.f * i, 200.f));
        part->picture->sprite->setRotation(30.f * i);
        // The part goes into the entity's own list of children and into the scene tree; these are
        // two separate things.
        fly->children.push_back(part);
        fly->addChild(part);
    }
    // This becomes the start time of the pieces, from which the ages below are counted.
    board->statusTime = 1.f;
    board->convertFlyToBroken(fly);
    ASSERT_EQ(board->explosionParts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const sExplosionParts& piece = board->explosionParts[i];
        EXPECT_EQ(piece.picture->getParent(), board->objectLayer);
        EXPECT_EQ(piece.position, engine::Vec2(100.f + 50.f * i, 200.f));
        EXPECT_FLOAT_EQ(piece.picture->sprite->getRotation(), 30.f * i);
        EXPECT_NEAR(std::hypot(piece.velocity.x, piece.velocity.y), 1.f, 1e-5);
        EXPECT_GE(piece.spin, 0.f);
        EXPECT_LT(piece.spin, 200.f);
        EXPECT_TRUE(piece.spinDirection == -1 || piece.spinDirection == 1);
        EXPECT_FLOAT_EQ(piece.startTime, 1.f);
        EXPECT_FLOAT_EQ(piece.fadeTime, 2.5f);
    }

    // Half its fade time later a piece is half transparent and has flown on.
    const engine::Vec2 start = board->explosionParts[0].position;
    const engine::Vec2 dir = board->explosionParts[0].velocity;
    board->statusTime = 2.25f;
    board->updateExplosionPartsPos(0.01f);
    const sExplosionParts& first = board->explosionParts[0];
    // A frame of 0.01 s moves a piece 6 px along its direction. The pull of 0.011 is taken off the
    // vertical part before the move, so it already counts in this frame.
    EXPECT_NEAR(first.position.x, start.x + dir.x * 6.f, 1e-3);
    EXPECT_NEAR(first.position.y, start.y + (dir.y - 0.011f) * 6.f, 1e-3);
    EXPECT_EQ(first.picture->sprite->getPosition(), first.position);
    // The age is 2.25 - 1 = 1.25 s, half of 2.5; 127.5 is cut to 127.
    EXPECT_EQ(first.picture->sprite->getOpacity(), 127);

    // A status change restarts the status time: a piece is not made brighter than opaque.
    board->statusTime = 0.f;
    // The age is now -1 s, which would give 1.4 times full opacity. Without the limit the value
    // would not fit the 0 to 255 range.
    board->updateExplosionPartsPos(0.01f);
    EXPECT_EQ(board->explosionParts[0].picture->sprite->getOpacity(), 255);

    // An age of 2.6 s is beyond the fade time, so the opacity stops at 0. The piece stays in the
    // list, unseen, until it is removed for its age.
    board->statusTime = 3.6f;
    board->updateExplosionPartsPos(0.01f);
    EXPECT_EQ(board->explosionParts[0].picture->sprite->getOpacity(), 0);
    // Gone once older than 10 s.
    cPicture* pic = board->explosionParts[0].picture;
    pic->retain();
    board->statusTime = 11.f;
    board->updateExplosionPartsPos(0.01f);
    // An age of exactly 10 s still stays; at 10.01 s both pieces go in the same update.
    EXPECT_EQ(board->explosionParts.size(), 2u);
    board->statusTime = 11.01f;
    board->updateExplosionPartsPos(0.01f);
    EXPECT_TRUE(board->explosionParts.empty());
    EXPECT_EQ(pic->getParent(), nullptr);
    pic->release();
}

}  // namespace
