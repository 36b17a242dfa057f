/*
 * Runs a boss that waits for the skull, then patrols and fires rockets until its life is gone and
 * it falls out. cBossFrame::step drives the status step with a clamped time; contacts feed it by
 * turning direction at walls and lowering life, which also shortens or lengthens the firing pause.
 * The last blow enters ManFallOut through setEnemyStatus, which starts the defeat.
 */
#include "entities/bosses/cEnB_Man.h"

#include "entities/bosses/cBossPatrol.h"
#include "engine/Random.h"

cEnB_Man::cEnB_Man() = default;

cEntity* cEnB_Man::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnB_Man>(), variant); }

void cEnB_Man::pre_work() {
    cEntity::pre_work();
    if (variant != 0) return;
    prepared = true;
    status = ManWait;
    life = kLife;
    // Zero makes the first patrol frame fire at once, as soon as dt is subtracted.
    fireTimer = 0.f;
}

void cEnB_Man::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case ManPatrol: statusTimer = cBossPatrol::patrolTime(); break;
    case ManFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnB_Man::math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Man::always_math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Man::chkTup(float& dt) {
    if (status != ManPatrol) return;
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) status = ManPatrol;
}

void cEnB_Man::math_status(float& dt) {
    switch (status) {
    case ManWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(ManPatrol);
        break;
    case ManPatrol:
        // It never leaves its patrol: the status timer only counts down.
        cBossPatrol::walk(this, direction, cBossFrame::speed(cBossPatrol::kSpeed, dt, life));
        statusTimer -= dt;
        fireTimer -= dt;
        if (fireTimer < 0.f) {
            // A non-negative random number gives a rocket speed from 150 to 249.
            cBossPatrol::rocket(this, cBossFrame::bodyPos(this), 150 + engine::Random::randInt() % 100);
            // At life 10 the pause is still a random 1 to 6 s; from 9 down it is a fixed 2 s.
            fireTimer = life < kAngryLife ? 2.f : static_cast<float>(engine::Random::randInt() % 6 + 1);
        }
        break;
    case ManFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            // Set directly, since ManGone needs no entry work; it stops defeatStep and openExit
            // from running again.
            status = ManGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnB_Man::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!acting() || !other || !mine || status == ManFallOut || status == ManGone) return;
    if (mine->id == cBossPatrol::FixDeadly && cBossFrame::isSkull(other)) {
        cBossFrame::killSkull(other);
        return;
    }
    // Steering has no status check of its own, so a wall met while waiting already sets the first
    // patrol direction.
    const int way = cBossPatrol::steer(other, mine);
    if (way >= 0) direction = way;
    if (status != ManWait && cBossPatrol::boneOnBody(other, mine)) {
        cBossFrame::hurt(this, life, other, false);
        if (life < 1) setEnemyStatus(ManFallOut);
    }
}
