/*
 * Runs the golem's status machine on top of the shared patrol code: the base step does the stuck
 * check and then calls statusStep, which acts on the current status. Contacts can change that
 * status between steps, into a turn, a stun or death. setEnemyStatus also sets the timers and
 * clips the later steps rely on, so nearly every change goes through it; only waiting and the
 * recovery after a shot are assigned directly. hitTimer is shared by the stun and the death, which
 * never run together.
 */
#include "entities/enemies/cEnGolem.h"

#include <cmath>

#include "entities/cEntityBoard.h"
#include "entities/enemies/cEnemyKit.h"

cEnGolem::cEnGolem() = default;

cEntity* cEnGolem::newJointChild(const cEntity*) { return ownKindChild<cEnGolem>(); }

void cEnGolem::pre_work() {
    cEntity::pre_work();
    resetContacts(kContactEntries);
    // From zero, the first walking step already takes the cooldown below zero, so a golem that
    // sees the skull may shoot at once.
    fireCooldown = 0.f;
    if (kindType == 0) setEnemyStatus(GolemMoveLeft);
    else if (kindType == 1) status = GolemWait;
}

void cEnGolem::setEnemyStatus(int newStatus) {
    switch (newStatus) {
    case GolemMoveLeft:
    case GolemMoveRight:
        status = newStatus;
        facingRight = newStatus == GolemMoveRight;
        playClip(facingRight ? "MoveRight" : "MoveLeft", 1.5f, engine::Vec2(100.f, 100.f));
        break;
    case GolemStun:
        status = newStatus;
        hitTimer = kStunTime;
        stopWalking();
        playClip(facingRight ? "stun_right" : "stun_left", 1.5f, engine::Vec2(100.f, 100.f));
        break;
    case GolemDie: startDying(GolemDie); break;
    case GolemTurnRight:
    case GolemTurnLeft: startTurn(newStatus); break;
    case GolemFire:
        status = newStatus;
        // fireTimer runs on from the clip into the recovery: if the clip ends after 0.6 s,
        // GolemFired lasts the other 0.4 s. The cooldown only falls while walking, so time spent
        // turning or stunned does not count towards its 10 s.
        fireTimer = kFireTime;
        fireCooldown = kFireCooldown;
        stopWalking();
        playClip(facingRight ? "MoveRightFire" : "MoveLeftFire", 1.5f, engine::Vec2(100.f, 100.f));
        break;
    default: status = newStatus; break;
    }
}

void cEnGolem::chkTup(float& dt) { cEnPatrol::chkTup(dt); }

void cEnGolem::math_status(float& dt) { cEnPatrol::math_status(dt); }

void cEnGolem::statusStep(float dt) {
    switch (status) {
    case GolemWait:
        if (skullWithin(kWakeDistance)) setEnemyStatus(GolemWakeUp);
        break;
    case GolemWakeUp:
        if (pictureAnimationStopped()) wakeTowardsSkull();
        break;
    case GolemMoveLeft:
    case GolemMoveRight: walkAndWatch(dt); break;
    case GolemStun:
        hitTimer -= dt;
        if (hitTimer < 0.f) setEnemyStatus(facingRight ? GolemMoveRight : GolemMoveLeft);
        break;
    case GolemDie: dyingStep(dt, GolemRemoved); break;
    case GolemTurnRight:
    case GolemTurnLeft: turnStep(dt); break;
    case GolemFire:
        fireTimer -= dt;
        if (clipStopped()) fire();
        break;
    case GolemFired:
        // Walks on the way it went: the turn leads back into the same direction.
        fireTimer -= dt;
        if (fireTimer < 0.f) setEnemyStatus(facingRight ? GolemTurnRight : GolemTurnLeft);
        break;
    default: break;
    }
}

void cEnGolem::walkAndWatch(float dt) {
    fireCooldown -= dt;
    if (fireCooldown < 0.f && seesSkull()) {
        setEnemyStatus(GolemFire);
        return;
    }
    walkStep(kWalkSpeed, dt);
}

bool cEnGolem::seesSkull() const {
    const engine::Vec2 skull = cEntityBoard::aimPoint();
    const engine::Vec2 at = cEnemyKit::bodyPos(this);
    const float dx = skull.x - at.x;
    const float dy = skull.y - at.y;
    // Asked only while walking, so any status other than GolemMoveRight means walking left here. A
    // skull 1500 pixels ahead and 80 higher is seen; one 120 higher, or with dx exactly 0, is not.
    const bool ahead = status == GolemMoveRight ? dx > 0.f : dx < 0.f;
    return ahead && std::fabs(dx) < kSightAcross && std::fabs(dy) < kSightUpDown;
}

void cEnGolem::fire() {
    cEnemyKit::playSound(this, "f", 2.5f, false);
    // From a centre at (1000, 500) the fireball starts at (1050, 490) facing right and at (870,
    // 490) facing left.
    const engine::Vec2 from = cEnemyKit::centrePos(this) +
                              (facingRight ? engine::Vec2(50.f, -10.f) : engine::Vec2(-130.f, -10.f));
    status = GolemFired;
    if (cEntityBoard* b = cEntityBoard::current()) b->create_bullet(from, "bullet_fireball", 0, kFireballSpeed, false, !facingRight);
}

void cEnGolem::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!other || !mine || contacts.empty()) return;
    // Counted before the dying test, because endContact counts down in every status; skipping a
    // begin here would leave the ground count too low.
    countGround(mine, +1);
    if (dying()) return;
    if (flyingPlayerBullet(other)) {
        hitAtPicture(other);
        setEnemyStatus(GolemDie);
        return;
    }
    turnAtWall(other, mine);
    if (mine->id != FixHead || !cEnemyKit::isStomper(other)) return;
    // One landing may touch the head more than once. The stun sets hitTimer to 10, so a touch 0.3
    // s later finds 9.7 and is ignored, while one after 0.6 s finds 9.4 and kills.
    if (status != GolemStun) {
        hitAtPicture(other);
        setEnemyStatus(GolemStun);
    } else if (hitTimer < kSecondStompAfter) {
        hitAtPicture(other);
        setEnemyStatus(GolemDie);
    }
}

void cEnGolem::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEnPatrol::endContact(other, mine, contact);
}

void cEnGolem::runAction(int param) { cEnPatrol::runAction(param); }

void cEnGolem::cancellAction() { cEnPatrol::cancellAction(); }
