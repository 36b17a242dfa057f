/*
 * Alternates a hidden flight, in which helpers are summoned, with a visible cast, the one status
 * in which a bone takes life. math_status() flies towards target, counts down to the next summons
 * and swaps the two statuses by timer, while setEnemyStatus() keeps animation and transparency in
 * step with them. beginContact() takes the life and starts the defeat, after which math_status()
 * plays it out and opens the exit.
 */
#include "entities/bosses/cEnBabaYaga.h"

#include "entities/eTypeObjectInLine.h"
#include "engine/Random.h"

cEnBabaYaga::cEnBabaYaga() = default;

cEntity* cEnBabaYaga::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnBabaYaga>(), variant); }

void cEnBabaYaga::pre_work() {
    cEntity::pre_work();
    if (variant != 0) return;
    prepared = true;
    status = BabaYagaWait;
    showAnimate("unvisible", 0, 0);
    // Hidden from the start, so the wait before the fight looks the same as the flight.
    set_prozrach(true);
    life = kLife;
    setNextPos();
}

// Offsets are taken from pos and not from the previous target, so they do not add up from one
// target to the next.
void cEnBabaYaga::setNextPos() { target = pos + cBossFrame::randomOffset(kindParam); }

void cEnBabaYaga::set_prozrach(bool transparent) { cBossFrame::setTransparent(getBody(), transparent); }

void cEnBabaYaga::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case BabaYagaFly:
        // A draw of 10 gives 10 % 8 + 5 = 7 of flight.
        statusTimer = static_cast<float>(engine::Random::randInt() % 8 + 5);
        showAnimate("unvisible", 0, 0);
        set_prozrach(true);
        break;
    case BabaYagaCast:
        statusTimer = kCastTime;
        showAnimate("cast", 0, 0);
        set_prozrach(false);
        break;
    case BabaYagaFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnBabaYaga::math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBabaYaga::always_math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBabaYaga::chkTup(float& dt) {
    if (status != BabaYagaFly) return;
    // Entering the flight again restarts its timer but leaves target as it is.
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) setEnemyStatus(BabaYagaFly);
}

void cEnBabaYaga::fly(float dt) {
    // Done before steering, so the step that arrives already heads for the new point.
    if (cBossFrame::reached(this, target)) setNextPos();
    cBossFrame::flyTowards(this, target, cBossFrame::speed(kSpeed, dt, life), direction);
}

void cEnBabaYaga::attack(float& dt) {
    summonTimer -= dt;
    // The timer runs only in flight; a cast freezes it, and the rest of the wait follows
    // afterwards.
    if (summonTimer >= 0.f) return;
    summonTimer = static_cast<float>(engine::Random::randInt() % 5) + 1.7f;
    // The three draws are made in this order every time: a later one overrides an earlier.
    const char* name = "skelet";
    int type = LineEnemy;
    if (engine::Random::randInt() % 100 <= 29) {
        name = "golem";
        type = LineGolem;
    }
    // At 7 life or less it is always a spider. Above that, with even draws, a spider comes 30% of
    // the time, a golem 0.7 * 0.3 = 21%, and the skelet the remaining 49%.
    if (engine::Random::randInt() % 100 < 30 || life <= 7) {
        name = "spider";
        type = LineSpider;
    }
    cBossFrame::addObject(cBossFrame::bodyPos(this) + engine::Vec2(375.f, 380.f), name, type, 0);
    cBossFrame::playSound(this, "c", 1.5f, false);
}

void cEnBabaYaga::math_status(float& dt) {
    switch (status) {
    case BabaYagaWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(BabaYagaFly);
        summonTimer = static_cast<float>(engine::Random::randInt() % 5) + 1.7f;
        break;
    case BabaYagaFly:
        fly(dt);
        attack(dt);
        statusTimer -= dt;
        if (statusTimer < 0.f) {
            // Played here and not in setEnemyStatus(), so the start of the fight and a restart by
            // chkTup() change status without a sound.
            cBossFrame::playSound(this, "sh", 1.5f, false);
            setEnemyStatus(BabaYagaCast);
        }
        break;
    case BabaYagaCast:
        cBossFrame::setVelocityX(getBody(), 0.f);
        statusTimer -= dt;
        if (statusTimer < 0.f) {
            cBossFrame::playSound(this, "hd", 1.5f, false);
            setEnemyStatus(BabaYagaFly);
        }
        break;
    case BabaYagaFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            status = BabaYagaGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnBabaYaga::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    // This one test also shuts out the wait, the flight, the defeat and the end, so life cannot be
    // taken twice for the same defeat.
    if (!acting() || !other || status != BabaYagaCast) return;
    if (!cBossFrame::flyingBone(other)) return;
    cBossFrame::hurt(this, life, other, false);
    if (life < 1) setEnemyStatus(BabaYagaFallOut);
}
