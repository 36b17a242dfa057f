/*
 * Runs a boss fight as a status machine: math_status() advances the current status by dt, and
 * setEnemyStatus() does the work due on entering the next one. After the wait, seen and unseen
 * alternate until a hit leaves life below 1 and the defeat begins. beginContact() works on the
 * same direction, life and status from the collision side. pre_work() has to come first, since it
 * fills life and sets prepared, without which contacts are ignored.
 */
#include "entities/bosses/cEnB_Nechest.h"

#include "entities/bosses/cBossPatrol.h"
#include "widgets/cPicture.h"
#include "engine/Random.h"

cEnB_Nechest::cEnB_Nechest() = default;

cEntity* cEnB_Nechest::newJointChild(const cEntity*) {
    return cBossFrame::jointChild(ownKindChild<cEnB_Nechest>(), variant);
}

void cEnB_Nechest::pre_work() {
    cEntity::pre_work();
    // A non-zero variant leaves prepared false, so acting() fails and beginContact() does nothing
    // beyond the base class call.
    if (variant != 0) return;
    prepared = true;
    status = NechestWait;
    life = kLife;
    attackTimer = kFirstAttack;
    attackKindTimer = 0.f;
}

void cEnB_Nechest::set_prozrach(bool transparent) { cBossFrame::setTransparent(getBody(), transparent); }

void cEnB_Nechest::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case NechestSeen:
        statusTimer = cBossPatrol::patrolTime();
        showPicture();
        set_prozrach(false);
        break;
    case NechestUnseen:
        statusTimer = cBossPatrol::patrolTime();
        hidePicture();
        set_prozrach(true);
        break;
    case NechestFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnB_Nechest::math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Nechest::always_math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Nechest::chkTup(float& dt) {
    if (status != NechestSeen) return;
    // Entering the seen status again draws a new patrol time, so getting stuck prolongs this
    // phase.
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) setEnemyStatus(NechestSeen);
}

// Rockets or thrown swords, the kind drawn anew now and then.
void cEnB_Nechest::Attack(float& dt) {
    attackKindTimer -= dt;
    // The timer starts at 0, so the first step with a positive dt draws a kind at once. A draw of
    // 13 then gives 13 % 8 + 4 = 9 until the next change.
    if (attackKindTimer < 0.f) {
        attackKindTimer = static_cast<float>(engine::Random::randInt() % 8 + 4);
        attackKind = engine::Random::randInt() % 2;
    }
    attackTimer -= dt;
    if (attackTimer > 0.f) return;
    attackTimer = static_cast<float>(engine::Random::randInt() % 8 + 2);
    const engine::Vec2 a = cBossFrame::centrePos(this);
    if (attackKind == 1) cBossPatrol::rocket(this, a, 250);
    else cBossPatrol::throwSword(this, a + engine::Vec2(0.f, 200.f), "sword_gravity");
}

void cEnB_Nechest::math_status(float& dt) {
    const float v = cBossFrame::speed(cBossPatrol::kSpeed, dt, life);
    switch (status) {
    case NechestWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(NechestSeen);
        break;
    case NechestSeen:
        cBossPatrol::walk(this, direction, v);
        Attack(dt);
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(NechestUnseen);
        break;
    case NechestUnseen:
        cBossPatrol::dash(this, direction, v);
        Attack(dt);
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(NechestSeen);
        break;
    case NechestFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            // Set directly, and no case handles it, so openExit() runs once.
            status = NechestGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnB_Nechest::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!acting() || !other || !mine || status == NechestFallOut || status == NechestGone) return;
    // Tested before the waiting check below, so the deadly part kills even before the fight has
    // started.
    if (mine->id == cBossPatrol::FixDeadly && cBossFrame::isSkull(other)) {
        cBossFrame::killSkull(other);
        return;
    }
    const int way = cBossPatrol::steer(other, mine);
    // A negative result means no turn, and the old direction stays.
    if (way >= 0) direction = way;
    if (status == NechestWait) return;
    const bool stomp = cBossPatrol::skullOnTop(other, mine, this);
    if (!stomp && !cBossPatrol::boneOnBody(other, mine)) return;
    cBossFrame::hurt(this, life, other, false);
    if (stomp) cBossFrame::bounceSkull();
    if (life < 1) setEnemyStatus(NechestFallOut);
}
