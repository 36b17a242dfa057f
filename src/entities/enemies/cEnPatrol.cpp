/*
 * Carries the shared life of the patrolling enemies. Each frame the time step is clamped,
 * math_status looks for a stuck enemy and then hands over to the kind's statusStep, which calls
 * back into the helpers here to walk, turn, wake or die. Walking and turning go through the
 * virtual setEnemyStatus, so each kind adds its own clips and timers; this relies on the kinds
 * using the same numbers for the shared statuses. The contact callbacks keep the ground counts
 * that walkStep reads, so resetContacts has to run before them.
 */
#include "entities/enemies/cEnPatrol.h"

#include <algorithm>
#include <cmath>

#include "widgets/cAnimateClip.h"
#include "entities/cEntityBoard.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/enemies/cEnemyKit.h"
#include "widgets/cPicture.h"

void cEnPatrol::math_move(float& dt) {
    // The clamp goes into a copy, which leaves the caller's dt unchanged. Only the entity with
    // idBody 1 runs the status machine; others just get the base movement.
    float step = std::min(dt, cEnemyKit::kMaxStep);
    if (idBody == 1) math_status(step);
    cEntity::math_move(step);
}

void cEnPatrol::always_math_move(float& dt) {
    if (idBody != 1 || status != dyingStatus()) return;
    dyingStep(std::min(dt, cEnemyKit::kMaxStep), removedStatus());
}

void cEnPatrol::math_status(float& dt) {
    chkTup(dt);
    statusStep(dt);
}

void cEnPatrol::chkTup(float& dt) {
    const engine::Vec2 at = cEnemyKit::picturePos(this);
    // A changed status opens a new measuring window, so time spent in the previous status never
    // counts as being stuck.
    if (status != stuckStatus) {
        stuckStatus = status;
        stuckTime = 0.f;
        stuckSample = at;
        return;
    }
    stuckTime += dt;
    if (stuckTime <= kStuckTime) return;
    const engine::Vec2 moved = at - stuckSample;
    // A walker that moved 15 pixels in the window turns round; one that moved 25 starts a new
    // window. A status that counts as neither moving left nor right, such as waiting, is left
    // alone.
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < kStuckDistance) {
        if (movingLeft()) setEnemyStatus(PatrolTurnRight);
        else if (movingRight()) setEnemyStatus(PatrolTurnLeft);
    } else {
        stuckTime = 0.f;
        stuckSample = at;
    }
}

void cEnPatrol::resetContacts(int entries) { contacts.assign(static_cast<size_t>(entries), 0); }

void cEnPatrol::countGround(cGamePhisicObj* mine, int delta) {
    if (!mine || (mine->id != FixGroundLeft && mine->id != FixGroundRight)) return;
    // Entries are indexed by fixture id, so the list needs at least 8 of them to hold ids 6 and 7;
    // with fewer, the count is silently dropped.
    if (int* n = cEnemyKit::entry(contacts, mine->id)) *n += delta;
}

int cEnPatrol::groundCount(int id) {
    const int* n = cEnemyKit::entry(contacts, id);
    return n ? *n : 0;
}

void cEnPatrol::turnAtWall(cGamePhisicObj* other, cGamePhisicObj* mine) {
    if (cEnemyKit::isSkull(other)) return;
    // Only the sensor on the side it is heading for counts, so a wall it has just turned away from
    // cannot turn it back.
    if (mine->id == FixWallLeft && movingLeft()) setEnemyStatus(PatrolTurnRight);
    else if (mine->id == FixWallRight && movingRight()) setEnemyStatus(PatrolTurnLeft);
}

void cEnPatrol::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
    if (!contacts.empty()) countGround(mine, -1);
}

void cEnPatrol::startTurn(int turnStatus) {
    status = turnStatus;
    facingRight = true;
    turnTimer = kTurnTime;
    hitTimer = 0.f;
    // Nothing drives the body while it turns: it must not slide on over the edge it turned at.
    stopWalking();
}

void cEnPatrol::stopWalking() { cEnemyKit::setVelocityX(getBody(), 0.f); }

void cEnPatrol::turnStep(float dt) {
    // With the longest step of 0.03 s, the 0.2 s run out on the seventh step.
    turnTimer -= dt;
    if (turnTimer >= 0.f) return;
    setEnemyStatus(status == PatrolTurnRight ? PatrolMoveRight : PatrolMoveLeft);
}

void cEnPatrol::walkStep(float k, float dt) {
    const bool right = status == PatrolMoveRight;
    // The speed is k times the step, so the clamp in math_move also limits it: a k of 270 gives at
    // most 270 × 0.03 = 8.1.
    cEnemyKit::setVelocityX(getBody(), right ? k * dt : -k * dt);
    if (groundCount(right ? FixGroundRight : FixGroundLeft) < 1)
        setEnemyStatus(right ? PatrolTurnLeft : PatrolTurnRight);
}

bool cEnPatrol::skullWithin(float distance) const {
    const engine::Vec2 d = cEntityBoard::aimPoint() - cEnemyKit::centrePos(this);
    return d.x * d.x + d.y * d.y < distance * distance;
}

void cEnPatrol::wakeTowardsSkull() {
    // Kind 0 is the one that starts awake, so another pre_work would set it walking instead of
    // putting it back to sleep.
    kindType = 0;
    const bool right = cEntityBoard::aimPoint().x > cEnemyKit::bodyPos(this).x;
    setEnemyStatus(right ? PatrolMoveRight : PatrolMoveLeft);
}

void cEnPatrol::startDying(int dyingStatus) {
    status = dyingStatus;
    // The death time takes over hitTimer, so whatever was left of a stun is dropped.
    hitTimer = kDeathTime;
    cEnemyKit::fallThrough(getBody(), facingRight);
}

void cEnPatrol::dyingStep(float dt, int removedStatus) {
    hitTimer -= dt;
    if (hitTimer >= 0.f) return;
    if (cEntityBoard* b = cEntityBoard::current()) b->AddEntityForDeleteFromLevel(this);
    // Leaving the dying status keeps the next step from queueing the entity again.
    status = removedStatus;
}

void cEnPatrol::playClip(const char* step, float speed, engine::Vec2 offset) {
    if (!animateClip) return;
    animateClip->startPlay();
    animateClip->speedFactor = speed;
    animateClip->basePos = offset;
    animateClip->hideAllPictures();
    animateClip->SetStepByName(step);
}

// A missing clip counts as stopped; otherwise a status that waits for the clip's end would never
// finish.
bool cEnPatrol::clipStopped() const { return !animateClip || !animateClip->playing; }

bool cEnPatrol::pictureAnimationStopped() const { return !picture || !picture->isPlayAnimation(); }

cEnBullet* cEnPatrol::flyingPlayerBullet(cGamePhisicObj* other) {
    if (!other || other->type != GameObjBullet) return nullptr;
    // The cast gives null for a missing owner or one of another class, and a bullet in any status
    // but BulletMove does not count as a hit.
    cEnBullet* bullet = dynamic_cast<cEnBullet*>(other->owner);
    return bullet && bullet->status == BulletMove ? bullet : nullptr;
}

void cEnPatrol::hitAt(const sPhisicsContact& contact) {
    if (cEntityBoard* b = cEntityBoard::current()) b->showExpl(cEnemyKit::pixels(contact.points[0]));
    cEnemyKit::playSound(this, "hit", 1.5f, false);
}

void cEnPatrol::hitAtPicture(cGamePhisicObj* other) {
    cIdol* owner = other ? other->owner : nullptr;
    if (cEntityBoard* b = cEntityBoard::current()) b->showExpl(cEnemyKit::picturePos(owner));
    cEnemyKit::playSound(this, "hit", 1.5f, false);
}

void cEnPatrol::runAction(int param) { cIdol::runAction(param); }

void cEnPatrol::cancellAction() { cIdol::cancellAction(); }
