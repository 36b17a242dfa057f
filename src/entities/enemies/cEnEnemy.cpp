/*
 * Runs a walker that patrols, turns at walls, kills with its leading side and dies from a stomp or
 * a bullet. Status changes go through setEnemyStatus, which picks the clip or hands over to the
 * dying and turning code of the base class; statusStep then advances the current status each
 * frame. Contacts need the table made in pre_work and are ignored before that.
 */
#include "entities/enemies/cEnEnemy.h"

#include "entities/cEntityBoard.h"
#include "entities/player/cEnPlayer.h"
#include "entities/enemies/cEnemyKit.h"

cEnEnemy::cEnEnemy() = default;

cEntity* cEnEnemy::newJointChild(const cEntity*) { return ownKindChild<cEnEnemy>(); }

void cEnEnemy::pre_work() {
    cEntity::pre_work();
    resetContacts(kContactEntries);
    if (kindType == 0) {
        setEnemyStatus(EnemyMoveLeft);
        // Only kind 0 gets this grace period. A sleeper's timer starts at 0 and drops below zero
        // on its first step, so it can be shot almost at once.
        invulnerableTimer = kInvulnerableTime;
    } else if (kindType == 1) {
        setEnemyStatus(EnemyWait);
    }
}

void cEnEnemy::setEnemyStatus(int newStatus) {
    switch (newStatus) {
    case EnemyWait:
        status = newStatus;
        playClip("Wait", 1.5f, engine::Vec2(100.f, 20.f));
        break;
    case EnemyWakeUp:
        status = newStatus;
        playClip("Wake_up", 2.0f, engine::Vec2(100.f, 50.f));
        break;
    case EnemyMoveLeft:
    case EnemyMoveRight:
        status = newStatus;
        facingRight = newStatus == EnemyMoveRight;
        playClip(facingRight ? "MoveRight" : "MoveLeft", 1.5f, engine::Vec2(100.f, 70.f));
        break;
    case EnemyDie: die(); break;
    case EnemyTurnRight:
    case EnemyTurnLeft: startTurn(newStatus); break;
    default: status = newStatus; break;
    }
}

void cEnEnemy::die() { startDying(EnemyDie); }

void cEnEnemy::chkTup(float& dt) { cEnPatrol::chkTup(dt); }

void cEnEnemy::math_status(float& dt) { cEnPatrol::math_status(dt); }

void cEnEnemy::statusStep(float dt) {
    // Runs down in every status and goes on below zero; the contact code tests for less than 0.
    invulnerableTimer -= dt;
    switch (status) {
    case EnemyWait:
        if (skullWithin(kWakeDistance)) setEnemyStatus(EnemyWakeUp);
        break;
    case EnemyWakeUp:
        if (clipStopped()) {
            // The skull takes fright, looking the way the walker comes from.
            const bool skullLeft = cEntityBoard::aimPoint().x < cEnemyKit::bodyPos(this).x;
            if (cEntityBoard* b = cEntityBoard::current()) b->setPlayerStatus(skullLeft ? PlayerStatusUgas : PlayerStatusUgasI);
            wakeTowardsSkull();
        }
        break;
    case EnemyMoveLeft:
    case EnemyMoveRight: walkStep(kWalkSpeed, dt); break;
    case EnemyDie: dyingStep(dt, EnemyInert); break;
    case EnemyTurnRight:
    case EnemyTurnLeft: turnStep(dt); break;
    default: break;
    }
}

void cEnEnemy::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!other || !mine || contacts.empty()) return;
    // Counted before the returns below, so contacts of a dying or sleeping walker are included as
    // well.
    countGround(mine, +1);
    if (flyingPlayerBullet(other) && !dyingOrInert() && invulnerableTimer < 0.f) {
        hitAtPicture(other);
        setEnemyStatus(EnemyDie);
        return;
    }
    if (kindType != 0) return;  // asleep it can only be shot
    turnAtWall(other, mine);
    if (dyingOrInert()) return;
    if (mine->id == FixHead && cEnemyKit::isStomper(other)) {
        // The hit is registered even during the grace period, but only a later stomp kills.
        hitAt(contact);
        if (invulnerableTimer < 0.f) setEnemyStatus(EnemyDie);
        return;
    }
    if (!cEnemyKit::isSkull(other)) return;
    // Only the side it walks towards is deadly. While turning, the value -1 stands for no front,
    // so touching the walker then does no harm.
    const int front = status == EnemyMoveLeft ? FixFrontLeft : status == EnemyMoveRight ? FixFrontRight : -1;
    if (mine->id != front) return;
    int* once = cEnemyKit::entry(contacts, front);
    // Each front kills once: its entry stays set until the table is reset. A missing entry means
    // no kill.
    if (!once || *once != 0) return;
    *once = 1;
    cEnemyKit::killSkull(other);
}

void cEnEnemy::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEnPatrol::endContact(other, mine, contact);
}

void cEnEnemy::runAction(int param) { cEnPatrol::runAction(param); }

void cEnEnemy::cancellAction() { cEnPatrol::cancellAction(); }
