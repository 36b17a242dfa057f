/*
 * Runs the boar as a status machine: wait, patrol, sink, spit, rise and back to patrol, until its
 * life runs out and it falls out. Both move entry points go through cBossFrame::step, which calls
 * the status step with a clamped time, while contacts change direction, life and status between
 * those steps. setEnemyStatus does the entry work of a status, so a plain assignment to status
 * skips timers and motor changes.
 */
#include "entities/bosses/cEnB_Borov.h"

#include "entities/bosses/cBossPatrol.h"
#include "engine/Random.h"

cEnB_Borov::cEnB_Borov() = default;

cEntity* cEnB_Borov::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnB_Borov>(), variant); }

void cEnB_Borov::pre_work() {
    cEntity::pre_work();
    // Other variants leave here with prepared still false, so step and acting() keep them passive.
    if (variant != 0) return;
    prepared = true;
    status = BorovWait;
    life = kLife;
    fireTimer = kFirstFire;
}

void cEnB_Borov::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case BorovPatrol: statusTimer = cBossPatrol::patrolTime(); break;
    case BorovSink: statusTimer = cBossPatrol::kDropTime; break;
    case BorovSpit:
        statusTimer = kSpitTime;
        cBossFrame::setMotor(this, cBossPatrol::kMotorFast);
        break;
    case BorovRise: cBossFrame::setMotor(this, cBossPatrol::kMotorCalm); break;
    case BorovFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnB_Borov::math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Borov::always_math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Borov::chkTup(float& dt) {
    if (status != BorovPatrol) return;
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) status = BorovPatrol;
}

// The status step, then the eyes.
void cEnB_Borov::math_status(float& dt) {
    statusStep(dt);
    cBossFrame::lookAtSkull(this, 1, 2, kEyeRadius, kEyeRadius);
}

// Three fireballs to the skull's side: level, a little up and more up.
void cEnB_Borov::spitFan() {
    cBossFrame::playSound(this, "f", 2.5f, false);
    const engine::Vec2 from = cBossFrame::bodyPos(this) + engine::Vec2(0.f, -50.f);
    // A skull at exactly the same x counts as left, giving the directions (-1, 0.2), (-1, 0) and
    // (-1, 0.4).
    const float s = cBossFrame::skullPos().x > cBossFrame::bodyPos(this).x ? 1.f : -1.f;
    for (float up : {0.2f, 0.f, 0.4f}) cBossFrame::shoot(from, "bullet_fireball", 4, 920, b2Vec2(s, up));
}

void cEnB_Borov::statusStep(float dt) {
    // With dt 0.02 this is 700 × 0.02 = 14, or 16.8 once life is below 2.
    const float v = cBossFrame::speed(cBossPatrol::kSpeed, dt, life);
    switch (status) {
    case BorovWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(BorovPatrol);
        break;
    case BorovPatrol:
        cBossPatrol::walk(this, direction, v);
        fireTimer -= dt;
        if (fireTimer < 0.f) {
            cBossPatrol::rocket(this, cBossFrame::bodyPos(this), kRocketSpeed);
            fireTimer = static_cast<float>(engine::Random::randInt() % 6 + 1);
        }
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(BorovSink);
        break;
    case BorovSink:
        // A steady descent; landing ends it early.
        cBossFrame::setVelocity(getBody(), b2Vec2(0.f, -v));
        statusTimer -= dt;
        if (statusTimer < 0.f) {
            setEnemyStatus(BorovSpit);
            // Must follow setEnemyStatus, which has just set kSpitTime. A descent that runs out of
            // time thus spits for a newly drawn patrol time, while one ended by landing keeps the
            // 5 s.
            statusTimer = cBossPatrol::patrolTime();
        }
        break;
    case BorovSpit:
        // It stands where it is, spitting.
        fireTimer -= dt;
        if (fireTimer < 0.f) {
            // The next fan comes after 0.5 or 1.5 s.
            fireTimer = static_cast<float>(engine::Random::randInt() % 2) + 0.5f;
            spitFan();
        }
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(BorovRise);
        break;
    case BorovRise:
        if (cBossPatrol::rise(this, v)) setEnemyStatus(BorovPatrol);
        break;
    case BorovFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            // Leaving BorovFallOut at once keeps the removal and the exit from being triggered
            // again on the next frame.
            status = BorovGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnB_Borov::takeHit(cGamePhisicObj* hitter) {
    // hurt lowers life through the reference, so the test below already sees the new value.
    cBossFrame::hurt(this, life, hitter, true);
    if (life < 1) setEnemyStatus(BorovFallOut);
}

void cEnB_Borov::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    // The base class has handled the contact by now; a passive or defeated boss takes no further
    // part.
    if (!acting() || !other || !mine || status == BorovFallOut || status == BorovGone) return;
    if (mine->id == cBossPatrol::FixDeadly && cBossFrame::isSkull(other)) {
        cBossFrame::killSkull(other);
        return;
    }
    const int way = cBossPatrol::steer(other, mine);
    if (way >= 0) direction = way;
    if (status == BorovSink && cBossPatrol::lands(other, mine)) {
        // Down without a shake: it stands and spits.
        setEnemyStatus(BorovSpit);
        return;
    }
    // Unlike the bone test below, this has no check for BorovWait, so a stomp counts before the
    // fight starts. The skull bounces even when that blow is the last.
    if (cBossPatrol::skullOnTop(other, mine, this)) {
        takeHit(other);
        cBossFrame::bounceSkull();
        return;
    }
    if (status != BorovWait && cBossPatrol::boneOnBody(other, mine)) takeHit(other);
}
