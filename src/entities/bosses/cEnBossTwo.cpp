/*
 * Runs a flying boss through fly, aim and spin phases until its life is gone. math_status counts
 * the phase timers down and moves the body by fly or spin, while beginContact takes bone hits and
 * decides when a spin or the defeat begins. target is the point it flies to and is replaced when
 * reached; hitCounter holds the hits left before a spin. pre_work sets both, so it has to come
 * before the fight.
 */
#include "entities/bosses/cEnBossTwo.h"

#include "entities/eTypeObjectInLine.h"
#include "engine/Random.h"

cEnBossTwo::cEnBossTwo() = default;

cEntity* cEnBossTwo::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnBossTwo>(), variant); }

void cEnBossTwo::pre_work() {
    cEntity::pre_work();
    if (variant != 0) return;
    prepared = true;
    life = kLife;
    status = BossTwoWait;
    setNextPos();
    hitCounter = engine::Random::randInt() % 2 + 2;
}

void cEnBossTwo::setNextPos() { target = pos + cBossFrame::randomOffset(kindParam); }

void cEnBossTwo::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case BossTwoFly: break;
    case BossTwoAim: statusTimer = kAimTime; break;
    case BossTwoSpin:
        spinTimer = kSpinTime;
        dropTimer = kFirstDrop;
        cBossFrame::playSound(this, "t", 17.5f, false);
        break;
    case BossTwoFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnBossTwo::math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBossTwo::always_math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBossTwo::chkTup(float& dt) {
    if (status != BossTwoFly) return;
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) status = BossTwoFly;
}

void cEnBossTwo::fly(float dt) {
    // A new target is picked before steering, so that it does not steer at the point just reached.
    if (cBossFrame::reached(this, target)) setNextPos();
    cBossFrame::flyTowards(this, target, cBossFrame::speed(kSpeed, dt, life), direction);
}

void cEnBossTwo::spin(float dt) {
    b2Body* body = getBody();
    if (body) {
        body->SetAngularVelocity(3.f * cBossFrame::speed(kSpeed, dt, life));
        body->SetAwake(true);
    }
    spinTimer -= dt;
    dropTimer -= dt;
    if (dropTimer < 0.f) {
        const engine::Vec2 r = cBossFrame::randomOffset(kindParam);
        cBossFrame::dropObject(pos + engine::Vec2(r.x, 500.f + r.y), "sword_gravity", LineGravity, 1);
        // After the first drop the wait is drawn anew each time: a draw of 7 gives 1 + 0.5 = 1.5.
        dropTimer = static_cast<float>(engine::Random::randInt() % 3) + 0.5f;
    }
    if (spinTimer < 0.f) {
        setEnemyStatus(BossTwoFly);
        // Hits taken during the spin have lowered the counter too; this overwrites it, so the next
        // spin waits for a fresh count.
        hitCounter = engine::Random::randInt() % 5 + 8;
        if (body) {
            body->SetAngularVelocity(0.f);
            // The spin can end at any angle; the body is set back to 0 before flight goes on.
            body->SetTransform(body->GetPosition(), 0.f);
        }
    }
}

void cEnBossTwo::math_status(float& dt) {
    switch (status) {
    case BossTwoWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(BossTwoFly);
        patrolTimer = static_cast<float>(engine::Random::randInt() % 10 + 8);
        break;
    case BossTwoFly:
        cBossFrame::setFrame(this, 0);
        fly(dt);
        patrolTimer -= dt;
        if (patrolTimer < 0.f) setEnemyStatus(BossTwoAim);
        break;
    case BossTwoAim:
        cBossFrame::setFrame(this, 1);
        fly(dt);
        statusTimer -= dt;
        if (statusTimer < 0.f) {
            // A draw of 13 gives 3 + 2.7 = 5.7 here, against 3 + 8 = 11 at the start of the fight.
            patrolTimer = static_cast<float>(engine::Random::randInt() % 5) + 2.7f;
            cBossFrame::playSound(this, "f", 2.5f, false);
            cBossFrame::shootAtSkull(cBossFrame::bodyPos(this) + engine::Vec2(75.f, -80.f), "bullet_fireball", 4, 920);
            setEnemyStatus(BossTwoFly);
        }
        break;
    case BossTwoSpin: spin(dt); break;
    case BossTwoFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            status = BossTwoGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnBossTwo::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!acting() || !other) return;
    // Bones are ignored while it waits or aims, so the short aim cannot be interrupted.
    if (status != BossTwoFly && status != BossTwoSpin) return;
    if (!cBossFrame::flyingBone(other)) return;
    cBossFrame::hurt(this, life, other, false);
    // Tested before the decrement: starting from 2, two hits bring the counter to 0 and the third
    // starts the spin.
    const bool spent = hitCounter <= 0;
    --hitCounter;
    if (life < 1) setEnemyStatus(BossTwoFallOut);
    else if (spent && status == BossTwoFly) setEnemyStatus(BossTwoSpin);
}
