/*
 * Runs a boss that attacks from a patrol at height and then drops. math_status() counts the timers
 * down and moves her, while beginContact() decides how a drop ends: landing sends her straight up
 * again, and only a drop that outlasts its timer becomes a dash. setEnemyStatus() switches gravity
 * and motor speed along with the status, so entering a status by writing the field alone would
 * leave the body in its former state.
 */
#include "entities/bosses/cEnB_Vedma.h"

#include "entities/bosses/cBossPatrol.h"
#include "engine/Random.h"

cEnB_Vedma::cEnB_Vedma() = default;

cEntity* cEnB_Vedma::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnB_Vedma>(), variant); }

void cEnB_Vedma::pre_work() {
    cEntity::pre_work();
    if (variant != 0) return;
    prepared = true;
    status = VedmaWait;
    life = kLife;
    attackKind = 0;
    // With 0 here and kind 0 above, the first patrol step with a positive dt fires a rocket at
    // once; the kind is first redrawn after kFirstKindTime.
    attackTimer = 0.f;
    attackKindTimer = kFirstKindTime;
}

void cEnB_Vedma::set_gravity(bool on) { cBossFrame::setGravity(getBody(), on); }

void cEnB_Vedma::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case VedmaPatrol: statusTimer = cBossPatrol::patrolTime(); break;
    case VedmaDrop:
        statusTimer = cBossPatrol::kDropTime;
        set_gravity(true);
        break;
    // Undoes what both ways into the rise may have left behind: gravity from the drop, and the
    // fast motor if she dashed.
    case VedmaRise:
        set_gravity(false);
        cBossFrame::setMotor(this, cBossPatrol::kMotorCalm);
        break;
    case VedmaDash:
        statusTimer = cBossPatrol::patrolTime();
        cBossFrame::setMotor(this, cBossPatrol::kMotorFast);
        break;
    case VedmaFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnB_Vedma::math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Vedma::always_math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Vedma::chkTup(float& dt) {
    if (status != VedmaPatrol) return;
    // The status is written without setEnemyStatus(), so the patrol timer keeps counting and is
    // not drawn afresh.
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) status = VedmaPatrol;
}

// Two independent timers: one picks the kind, the other the moment. A change of kind does not
// delay the next attack, which simply uses whichever kind is current. Only the patrol calls this,
// so both timers pause in the other statuses.
void cEnB_Vedma::Attack(float& dt) {
    attackKindTimer -= dt;
    if (attackKindTimer < 0.f) {
        attackKindTimer = static_cast<float>(engine::Random::randInt() % 8 + 4);
        attackKind = engine::Random::randInt() % 4;
    }
    attackTimer -= dt;
    if (attackTimer > 0.f) return;
    // A draw of 21 gives 21 % 8 + 2 = 7 until the next attack.
    attackTimer = static_cast<float>(engine::Random::randInt() % 8 + 2);
    const engine::Vec2 a = cBossFrame::centrePos(this);
    switch (attackKind) {
    case 0: cBossPatrol::rocket(this, a, 250); break;
    case 1: cBossPatrol::throwSword(this, a + engine::Vec2(0.f, 200.f), "sword_gravity"); break;
    case 2: cBossPatrol::summon(this, a + engine::Vec2(0.f, 380.f)); break;
    // Catches kind 3, the last result of the draw modulo 4.
    default: cBossPatrol::fireball(this, a + engine::Vec2(0.f, -50.f)); break;
    }
}

void cEnB_Vedma::math_status(float& dt) {
    const float v = cBossFrame::speed(cBossPatrol::kSpeed, dt, life);
    switch (status) {
    case VedmaWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(VedmaPatrol);
        break;
    case VedmaPatrol:
        cBossPatrol::walk(this, direction, v);
        cBossPatrol::faceSkull(this);
        Attack(dt);
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(VedmaDrop);
        break;
    case VedmaDrop:
        cBossFrame::setFrame(this, 0);
        // No velocity is set in this status; gravity, switched on at its start, does the moving.
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(VedmaDash);  // dropped too long: she dashes
        break;
    case VedmaDash:
        cBossFrame::setFrame(this, 0);
        cBossPatrol::dash(this, direction, v);
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(VedmaRise);
        break;
    case VedmaRise:
        cBossFrame::setFrame(this, 0);
        // Back in the patrol, setEnemyStatus() draws a new patrol time, which closes the cycle.
        if (cBossPatrol::rise(this, v)) setEnemyStatus(VedmaPatrol);
        break;
    case VedmaFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            status = VedmaGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnB_Vedma::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!acting() || !other || !mine || status == VedmaFallOut || status == VedmaGone) return;
    const int way = cBossPatrol::steer(other, mine);
    if (way >= 0) direction = way;
    if (status == VedmaDrop) {
        // Landing is tested before the skull, and its return keeps one contact from counting as
        // both.
        if (cBossPatrol::lands(other, mine)) {
            setEnemyStatus(VedmaRise);
            cBossFrame::quake();
            cBossFrame::playSound(this, "fall", 1.5f, false);
            return;
        }
        if (cBossPatrol::skullUnder(other, mine, this)) {
            cBossFrame::killSkull(other);
            return;
        }
    }
    // Bones count in every status of the fight, the drop included, but not while she still waits.
    if (status != VedmaWait && cBossPatrol::boneOnBody(other, mine)) {
        cBossFrame::hurt(this, life, other, true);
        if (life < 1) setEnemyStatus(VedmaFallOut);
    }
}
