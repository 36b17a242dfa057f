/*
 * Drives shots, rockets, thrown bones and floating bonuses through one status machine, with the
 * kind choosing the variant. Each frame first drops a flying bullet that has left the world, then
 * lets the status set the velocity, then applies the bobbing of bonuses, and last runs the base
 * movement. Contacts change the status or queue the entity for deletion, and the next frame acts
 * on it. The contact table is filled in pre_work, and until then contacts are ignored. The phase
 * field is shared: it is the bobbing angle of a bonus and the rest timer of a bone.
 */
#include "entities/enemies/cEnBullet.h"

#include <cmath>

#include "entities/cEntityBoard.h"
#include "entities/enemies/cEnemyKit.h"
#include "widgets/cPicture.h"
#include "engine/Random.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSpinRate = 170.f;

// The angle a - b brought into [-pi, pi].
float angleBetween(float a, float b) {
    // The remainder lies within one full turn either way, so one correction is enough. For a = 3
    // and b = -3 the difference 6 becomes about -0.28, the short way round.
    float d = std::fmod(a - b, 2.f * kPi);
    if (d > kPi) d -= 2.f * kPi;
    if (d < -kPi) d += 2.f * kPi;
    return d;
}

}  // namespace

cEnBullet::cEnBullet() = default;

void cEnBullet::pre_work() {
    cEntity::pre_work();
    phase = 0.5f;
    landed = false;
    // Status, spin and landing are reset here, so a thrower that wants a spinning bone must set
    // spin after this call.
    spin = false;
    contacts.assign(kContactEntries, 0);
    switch (kindType) {
    case BulletKindShot:
    case BulletKindBone: setEnemyStatus(BulletMove); break;
    case BulletKindShotDir: setEnemyStatus(BulletMoveDir); break;
    // A random starting phase keeps neighbouring bonuses from bobbing in step. The status is left
    // alone, because a bonus can only be collected in BulletCreate.
    case BulletKindBoneBonus: phase = static_cast<float>(engine::Random::randInt() % 1000); break;
    case BulletKindRocket:
        explosionTimer = 0.f;
        setEnemyStatus(BulletHoming);
        break;
    default: break;
    }
}

// Joint children are parts of the same bullet.
cEntity* cEnBullet::newJointChild(const cEntity*) { return ownKindChild<cEnBullet>(); }

// --- per frame ---

void cEnBullet::math_move(float& dt) {
    if (leftTheWorld()) return;
    math_status(dt);
    variantMotion(dt);
    cEntity::math_move(dt);
}

// Shots keep flying off screen; one that missed everything would otherwise fly on for ever.
bool cEnBullet::leftTheWorld() {
    if (status != BulletMove && status != BulletMoveDir && status != BulletHoming) return false;
    cEntityBoard* b = cEntityBoard::current();
    const b2Body* body = getBody();
    if (!b || !body) return false;
    const engine::Vec2 world = b->worldSize();
    // A world without a size gives no bounds to test, so the bullet stays.
    if (world.x <= 0.f || world.y <= 0.f) return false;
    const engine::Vec2 at = cEnemyKit::pixels(body->GetPosition());
    // With a world 4000 pixels wide, a bullet is kept while x is between -2048 and 6048. The test
    // asks for inside, so a position that is not a number counts as outside and is removed too.
    if (at.x > -kWorldMargin && at.x < world.x + kWorldMargin && at.y > -kWorldMargin &&
        at.y < world.y + kWorldMargin)
        return false;
    // The new status fails the flight test at the top, so the bullet is queued from here only
    // once.
    status = BulletRemoved;
    b->AddEntityForDeleteFromLevel(this);
    return true;
}

// Off screen a bullet keeps flying (and a bonus keeps bobbing).
void cEnBullet::always_math_move(float& dt) { math_move(dt); }

// Sets velocity, not position: a sine or cosine of 1 m/s peak swings the bonus about 1 m to each
// side of its middle, one cycle taking about 6.3 s. The bone also rocks; the wings do not.
void cEnBullet::variantMotion(float dt) {
    b2Body* body = getBody();
    if (!body) return;
    if (kindType == BulletKindBoneBonus) {
        phase += dt;
        body->SetAngularVelocity(std::sin(phase));
        body->SetLinearVelocity(b2Vec2(0.f, std::cos(phase)));
    } else if (kindType == BulletKindWingsBonus) {
        phase += dt;
        body->SetLinearVelocity(b2Vec2(0.f, std::sin(phase)));
    }
}

void cEnBullet::math_status(float& dt) {
    switch (status) {
    case BulletMove: flyHorizontally(dt); break;
    case BulletMoveDir: flyAlongDirection(dt); break;
    case BulletHoming: home(dt); break;
    case BulletExplosen:
        explosionTimer -= dt;
        if (explosionTimer < 0.f) {
            status = BulletRemoved;
            if (cEntityBoard* b = cEntityBoard::current()) b->AddEntityForDeleteFromLevel(this);
        }
        break;
    case BulletDie:
        // A bullet without a picture counts as having finished its animation, so it cannot stay in
        // this status for ever.
        if (!picture || !picture->isPlayAnimation()) {
            status = BulletRemoved;
            if (cEntityBoard* b = cEntityBoard::current()) b->AddEntityForDeleteFromLevel(this);
        }
        break;
    default: break;
    }
}

void cEnBullet::flyHorizontally(float dt) {
    b2Body* body = getBody();
    if (body) {
        // Speed is scaled by the frame time: 370 at 1/60 s gives about 6.2 m/s. The vertical
        // velocity is kept below, so gravity can still bend the path of a bone.
        const float v = static_cast<float>(speed) * dt;
        body->SetLinearVelocity(b2Vec2(facingRight ? v : -v, body->GetLinearVelocity().y));
        if (spin) body->SetAngularVelocity(kSpinRate * dt);
        body->SetAwake(true);
    }
    // A straight shot going right is drawn mirrored (once: showing again restarts the
    // picture's show).
    if (facingRight && kindType == BulletKindShot && picture && !picture->flipX) {
        picture->setFlipX(true);
        picture->showPicture();
    }
    // The phase still holds the 0.5 s from pre_work, as it only counts down once contactOfBone has
    // set landed. When it runs out the bone becomes collectable.
    if (landed) {
        phase -= dt;
        if (phase < 0.f) setEnemyStatus(BulletCreate);
    }
}

void cEnBullet::flyAlongDirection(float dt) {
    b2Body* body = getBody();
    if (!body) return;
    const float v = static_cast<float>(speed) * dt;
    body->SetLinearVelocity(b2Vec2(direction.x * v, direction.y * v));
    // The half turn suits a body whose unrotated pose faces left: direction (-1, 0) gives a full
    // turn, that is no visible rotation. The direction is not normalised here, so its length also
    // scales the speed.
    body->SetTransform(body->GetPosition(), std::atan2(direction.y, direction.x) + kPi);
    body->SetAwake(true);
}

void cEnBullet::home(float dt) {
    b2Body* body = getBody();
    if (!body) return;
    const engine::Vec2 skull = cEntityBoard::aimPoint();
    const b2Vec2 at = body->GetPosition();
    b2Vec2 to(skull.x / units::kPixelsPerMeter - at.x, skull.y / units::kPixelsPerMeter - at.y);
    float current = body->GetAngle();
    // Normalize returns the former length. On top of the target there is no usable direction, so
    // the rocket keeps its heading.
    if (to.Normalize() > b2_epsilon) {
        const float target = std::atan2(to.y, to.x);
        const float maxTurn = kHomingTurnRate * dt;
        // The turn is limited to 1.5 rad/s, 0.025 rad in a frame of 1/60 s, so a rocket flies an
        // arc and can overshoot a target close by.
        const float turn = angleBetween(target, current);
        current += turn > maxTurn ? maxTurn : (turn < -maxTurn ? -maxTurn : turn);
    }
    const float v = static_cast<float>(speed) * dt;
    body->SetLinearVelocity(b2Vec2(std::cos(current) * v, std::sin(current) * v));
    body->SetTransform(at, current);
    body->SetAwake(true);
}

// --- statuses ---

void cEnBullet::showMirrored(const char* name) { showAnimate(name, facingRight ? 1 : 0, 0); }

void cEnBullet::setEnemyStatus(int newStatus) {
    switch (newStatus) {
    case BulletCreate:
        status = BulletCreate;
        spin = false;
        if (b2Body* body = getBody()) body->SetAngularVelocity(0.f);
        showMirrored("create");
        break;
    case BulletMove:
    case BulletMoveDir:
        status = newStatus;
        showMirrored(facingRight ? "move_right" : "move");
        break;
    case BulletExplosen:
        status = BulletExplosen;
        explosionTimer = 2.0f;
        cEnemyKit::playSound(this, "e", 3.5f, false);
        showMirrored("explosen");
        break;
    case BulletDie:
        status = BulletDie;
        showMirrored("die");
        break;
    // Homing enters here, without changing the animation.
    default: status = newStatus; break;
    }
}

void cEnBullet::fail_fire() { cEnemyKit::playSound(this, "f", 1.5f, false); }

// --- contacts ---

void cEnBullet::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!other || !mine || contacts.empty()) return;
    switch (kindType) {
    case BulletKindShot:
    case BulletKindShotDir:
    case BulletKindRocket:
        if (mine->id == 1) hitByShot(other);
        break;
    case BulletKindBone: contactOfBone(other, mine); break;
    case BulletKindBoneBonus:
    case BulletKindWingsBonus: contactOfBonus(other); break;
    default: break;
    }
}

// The skull is killed at most once, as entry 1 is never cleared after pre_work. An exploding
// bullet can still kill, since only the dying and removed statuses count as over. A plain shot
// flies on after the kill, while a rocket explodes.
void cEnBullet::hitByShot(cGamePhisicObj* other) {
    const bool canExplode = status != BulletExplosen && !isOver();
    if (cEnemyKit::isSkull(other)) {
        if (isOver() || contacts[1] != 0) return;
        contacts[1] = 1;
        cEnemyKit::killSkull(other);
        if (kindType == BulletKindRocket && canExplode) setEnemyStatus(BulletExplosen);
        return;
    }
    // Sensors and enemies do not stop a shot.
    if (other->isSensor || other->type == GameObjEnemy) return;
    if (canExplode) setEnemyStatus(BulletExplosen);
}

void cEnBullet::contactOfBone(cGamePhisicObj* other, cGamePhisicObj* mine) {
    if (status == BulletCreate) {
        // Any fixture of a resting bone can be picked up, but one already marked for deletion must
        // not give a second bone.
        if (!cEnemyKit::isSkull(other) || deleteQueued) return;
        cEntityBoard* b = cEntityBoard::current();
        if (!b) return;
        b->AddBoneFromLevel();
        cEnemyKit::playSound(this, "p", 1.5f, true);
        b->AddEntityForDeleteFromLevel(this);
        return;
    }
    if (status != BulletMove || mine->id != 1) return;
    // Touching static objects, the player or loot does not start the rest timer; the first other
    // contact of fixture 1 does.
    if (other->type == GameObjStatic || other->type == GameObjPlayer || other->type == GameObjLut) return;
    if (contacts[1] != 0) return;
    contacts[1] = 1;
    landed = true;
}

void cEnBullet::contactOfBonus(cGamePhisicObj* other) {
    if (status != BulletCreate || deleteQueued) return;
    // Unlike a thrown bone, a bonus can also be collected by the flying player part.
    if (!cEnemyKit::isSkull(other) && other->type != GameObjPlayerFly) return;
    cEntityBoard* b = cEntityBoard::current();
    if (!b) return;
    if (kindType == BulletKindBoneBonus) b->AddBoneFromLevel();
    else b->AddWingsFromLevel();
    b->AddEntityForDeleteFromLevel(this);
    cEnemyKit::playSound(this, "give", 1.5f, true);
}

void cEnBullet::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
}

void cEnBullet::runAction(int param) { cIdol::runAction(param); }

void cEnBullet::cancellAction() { cIdol::cancellAction(); }
