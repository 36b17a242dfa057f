/*
 * Breaks a vase, box, chest or coffin in stages. beginContact decides whether a touch is enough,
 * by speed, by who touches or by the key's link number, and moves status from CrashIntact to a
 * breaking value. The next math_status call creates the pieces and sets CrashBroken, and the one
 * after that sets CrashGone. The speed test reads measuredSpeed, which measureSpeed refreshes from
 * math_move, so pre_work has to set the first sample before a contact is judged.
 */
#include "entities/loot/cEnCrash.h"

#include <cmath>

#include "core/Units.h"
#include "entities/cEntityBoard.h"
#include "entities/player/cEnPlayer.h"
#include "widgets/cPicture.h"
#include "widgets/SpriteUV.h"
#include "engine/Random.h"

namespace {

// How far the coffin's pupils look towards the skull (pixels), and the point of the coffin
// picture they look from.
constexpr float kEyeReach = 9.f;
const engine::Vec2 kEyeCentre(67.f, 253.f);

engine::Vec2 toPixels(const b2Vec2& v) { return engine::Vec2(v.x * units::kPixelsPerMeter, v.y * units::kPixelsPerMeter); }

// One step of the walk that spreads spawned objects: the previous velocity plus a random
// direction scaled by the new object's mass. A (nearly) zero direction stays as it is.
b2Vec2 walkStep(const b2Vec2& previous, float mass, float stepFactor) {
    const int ax = engine::Random::randInt() % 96;
    const int bx = engine::Random::randInt() % 96;
    const int ay = engine::Random::randInt() % 96;
    const int by = engine::Random::randInt() % 96;
    b2Vec2 u(static_cast<float>(ax - bx), static_cast<float>(ay - by));
    u.Normalize();
    // The step has length mass * stepFactor for any normalised direction: a mass of 2 with a
    // factor of 0.1 changes the velocity by 0.2 m/s.
    return previous + (mass * stepFactor) * u;
}

std::string partName(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

cEnCrash::cEnCrash() = default;

void cEnCrash::pre_work() {
    cEntity::pre_work();
    speedThreshold = 500;
    if (kindType == CrashKindVase || kindType == CrashKindChest || kindType == CrashKindCoffin) {
        if (kindType != CrashKindVase) speedThreshold = 400;
        status = CrashIntact;
        // Sampling starts at the present centre of mass; with a stale sample the first window
        // would measure a jump that never happened, and a resting vase could pass the speed test.
        if (b2Body* body = getBody()) speedSample = toPixels(body->GetWorldCenter());
        measuredSpeed = engine::Vec2();
    }
}

// Joint children are parts of the same kind.
cEntity* cEnCrash::newJointChild(const cEntity*) { return ownKindChild<cEnCrash>(); }

void cEnCrash::math_move(float& dt) {
    // Only the part with idBody 1 steps the status, while every part measures its own speed.
    if (idBody == 1) math_status(dt);
    measureSpeed(dt);
    cEntity::math_move(dt);
}

// Averages the speed over a window of just over 0.2 s, so a contact sees the motion before the
// impact rather than what is left after it. Moving 60 pixels along x in 0.25 s gives 240 pixels
// per second.
void cEnCrash::measureSpeed(float dt) {
    sampleTime += dt;
    if (sampleTime <= kSpeedSamplePeriod) return;
    b2Body* body = getBody();
    if (!body) return;
    const engine::Vec2 now = toPixels(body->GetWorldCenter());
    measuredSpeed = engine::Vec2(std::round((now.x - speedSample.x) / sampleTime),
                                 std::round((now.y - speedSample.y) / sampleTime));
    speedSample = now;
    sampleTime = 0.f;
}

void cEnCrash::math_status(float& /*dt*/) {
    if (kindType == CrashKindCoffin) lookAtSkull();
    switch (status) {
    case CrashIntact:
        if (kindType == CrashKindChest) {
            cEntityBoard* board = cEntityBoard::current();
            // Repeated on each step until the pit stop is reached, so the egg is hidden again if
            // something else shows it.
            if (board && !board->isPitStopReached()) holdSkull(true);
        }
        break;
    case CrashVaseBreaking:
        breakVase();
        status = CrashBroken;
        break;
    case CrashBoxBreaking:
    case CrashChestBreaking:
        // The status moves on even without a body, so a break is tried only once. Box and chest
        // pieces start from the body's full velocity; the coffin's start from half of it and
        // spread ten times less per unit of mass.
        if (b2Body* body = getBody()) breakIntoPieces("broken_part_", body->GetLinearVelocity(), 0.1f);
        status = CrashBroken;
        break;
    case CrashCoffinBreaking:
        if (b2Body* body = getBody())
            breakIntoPieces("grob_part_", 0.5f * body->GetLinearVelocity(), 0.01f);
        status = CrashBroken;
        break;
    case CrashBroken:
        status = CrashGone;
        break;
    default:
        break;
    }
}

// Either body can supply the speed. The own one is compared in pixels per second; for the other,
// the squared speed in metres per second must exceed factor * t. That is 0.5 * 500 = 250 for a
// vase, about 15.8 m/s, and 0.4 * 400 = 160 for a coffin, about 12.6 m/s.
bool cEnCrash::isHardHit(const cGamePhisicObj* other) const {
    const float t = static_cast<float>(speedThreshold);
    const float own2 = measuredSpeed.x * measuredSpeed.x + measuredSpeed.y * measuredSpeed.y;
    if (own2 > t * t) return true;
    if (!other->body) return false;
    const float factor = kindType == CrashKindVase ? 0.5f : 0.4f;
    return other->body->GetLinearVelocity().LengthSquared() > factor * t;
}

void cEnCrash::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!other || status != CrashIntact) return;
    switch (kindType) {
    case CrashKindVase:
    case CrashKindCoffin:
        if (other->type == GameObjStatic || !isHardHit(other)) return;
        if (++kindCounter != 1) return;
        if (kindType == CrashKindVase) {
            cEntityBoard::playAtPicture(this, "cr", 1.5f, false);
            status = CrashVaseBreaking;
        } else {
            status = CrashCoffinBreaking;
            cEntityBoard::playAtPicture(this, "br", 1.5f, false);
            spawnContents();
        }
        break;
    case CrashKindBox:
        if (other->type != GameObjPlayer) return;
        if (++kindCounter != 1) return;
        status = CrashBoxBreaking;
        break;
    case CrashKindChest:
        // The chest ignores the player and opens only for an object whose owner has linkId 123, at
        // any speed. The owner has to be tested before its linkId is read.
        if (other->type == GameObjPlayer || !other->owner || other->owner->linkId != kChestKeyLink) return;
        if (++kindCounter != 1) return;
        cEntityBoard::playAtPicture(this, "br", 1.5f, true);
        holdSkull(false);
        status = CrashChestBreaking;
        break;
    default:
        break;
    }
}

void cEnCrash::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
}

void cEnCrash::runAction(int param) { cIdol::runAction(param); }

void cEnCrash::cancellAction() { cIdol::cancellAction(); }

void cEnCrash::holdSkull(bool captive) {
    cEntityBoard* board = cEntityBoard::current();
    if (!board) return;
    board->showEgg(!captive);
    if (!captive) board->setPlayerStatus(PlayerStatusUnchest);
}

void cEnCrash::lookAtSkull() {
    cEntityBoard* board = cEntityBoard::current();
    if (!board || !board->getPlayers().alive || !picture || picture->pictures.size() < 2) return;
    const engine::Vec2 skull = board->lastPlayerPosition();
    const float dx = skull.x - (picture->pos.x + kEyeCentre.x);
    const float dy = skull.y - (picture->pos.y + kEyeCentre.y);
    // With dx passed first, the sine of the angle belongs to x and the cosine to y, so look points
    // at the skull with length 9: an offset of (30, 40) gives (5.4, 7.2). At zero offset atan2
    // returns 0 and the pupils look along positive y.
    const float a = std::atan2(dx, dy);
    const engine::Vec2 look(kEyeReach * std::sin(a), kEyeReach * std::cos(a));
    for (int i = 0; i < 2; ++i) {
        cPicture* eye = picture->pictures[i];
        // The shift is added to the eye's resting pos, not to the sprite's current place, so it
        // does not build up over the frames.
        if (eye && eye->sprite) eye->sprite->setPosition(eye->pos + look);
    }
}

void cEnCrash::breakVase() {
    cEntityBoard* board = cEntityBoard::current();
    b2Body* body = getBody();
    if (!board || !body) return;
    // The body is still read below, so this call must only queue the removal.
    board->AddEntityForDeleteFromLevel(this);
    const engine::Vec2 p = toPixels(body->GetPosition());
    const float angleDeg = body->GetAngle() * units::kDegPerRad;
    const b2Vec2 half = 0.5f * body->GetLinearVelocity();
    const float w = body->GetAngularVelocity();
    for (int i = 1; i <= 4; ++i) {
        cEntity* piece = board->create_object_in_world(p, partName("vase_1_part_", i), LineStatic, 0, true, angleDeg);
        b2Body* pb = piece ? piece->getBody() : nullptr;
        if (!pb) continue;
        pb->SetLinearVelocity(half);
        pb->SetAngularVelocity(w);
        if (b2Fixture* f = pb->GetFixtureList()) {
            // The pieces fall through everything.
            b2Filter filter;
            // A zero mask rejects every category, and group 0 leaves the decision to the mask.
            filter.categoryBits = 0x0100;
            filter.maskBits = 0x0000;
            filter.groupIndex = 0;
            f->SetFilterData(filter);
        }
        piece->actionTimerOn = true;
    }
    spillCoins(toPixels(body->GetWorldCenter()), 10, half, 0.15f, true, w);
}

void cEnCrash::breakIntoPieces(const char* prefix, b2Vec2 start, float stepFactor) {
    cEntityBoard* board = cEntityBoard::current();
    b2Body* body = getBody();
    if (!board || !body) return;
    board->AddEntityForDeleteFromLevel(this);
    const engine::Vec2 p = toPixels(body->GetPosition());
    const float angleDeg = body->GetAngle() * units::kDegPerRad;
    const float w = body->GetAngularVelocity();
    b2Vec2 v = start;
    for (int i = 1; i <= 4; ++i) {
        cEntity* piece = board->create_object_in_world(p, partName(prefix, i), LineStatic, 0, true, angleDeg);
        b2Body* pb = piece ? piece->getBody() : nullptr;
        if (!pb) continue;
        // Each step starts from the previous piece's velocity, so later pieces can stray further
        // from start; a piece that could not be created adds no step.
        v = walkStep(v, pb->GetMass(), stepFactor);
        pb->SetLinearVelocity(v);
        pb->SetAngularVelocity(w);
        piece->actionTimerOn = true;
    }
}

void cEnCrash::spillCoins(engine::Vec2 at, int count, b2Vec2 start, float stepFactor, bool spin, float w) {
    cEntityBoard* board = cEntityBoard::current();
    if (!board) return;
    b2Vec2 v = start;
    for (int i = 0; i < count; ++i) {
        cEntity* coin = board->create_object_in_world(at, "coint", LineLut, 0, false, 0.f);
        b2Body* cb = coin ? coin->getBody() : nullptr;
        if (!cb) continue;
        v = walkStep(v, cb->GetMass(), stepFactor);
        cb->SetLinearVelocity(v);
        if (spin) cb->SetAngularVelocity(w);
    }
}

void cEnCrash::spawnContents() {
    cEntityBoard* board = cEntityBoard::current();
    b2Body* body = getBody();
    if (!board || !body) return;
    const engine::Vec2 p = toPixels(body->GetPosition());
    // For non-negative draws, 0 to 29 give the skeleton, 30 to 59 give 5 to 14 coins, 60 to 79 the
    // bone and 80 to 99 the wings: about 30, 30, 20 and 20 percent.
    const int r = engine::Random::randInt() % 100;
    if (r <= 29) {
        board->create_object_in_world(p, "skelet", LineEnemy, 0, false, 0.f);
    } else if (r <= 59) {
        const int n = engine::Random::randInt() % 10 + 5;
        spillCoins(p, n, body->GetLinearVelocity(), 0.15f, false, 0.f);
    } else if (r <= 79) {
        board->create_object_in_world(p, "bullet_bone_fly", LinePlayerBullet, 3, false, 0.f);
    } else {
        board->create_object_in_world(p, "bullet_wings_fly", LinePlayerBullet, 6, false, 0.f);
    }
}
