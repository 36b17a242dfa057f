/*
 * Drives a ground-and-air boss through a cycle of patrol, sink, run and rise, with math_status()
 * timing each step and setEnemyStatus() setting the clip, motor and timer that a new status needs.
 * Contacts can cut the cycle short: landing turns a sink into a run, and a bone that takes the
 * last life starts the defeat. Direction is shared by both sides, written on wall contacts and
 * read by the movement and by the choice of run clip.
 */
#include "entities/bosses/cEnB_Ogr.h"

#include "entities/bosses/cBossPatrol.h"
#include "engine/Random.h"

cEnB_Ogr::cEnB_Ogr() = default;

cEntity* cEnB_Ogr::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnB_Ogr>(), variant); }

void cEnB_Ogr::pre_work() {
    cEntity::pre_work();
    // Other variants stop here with prepared still false, which keeps them out of the contact
    // handling.
    if (variant != 0) return;
    prepared = true;
    status = OgrWait;
    cBossFrame::playClip(this, "ogr_move");
    life = kLife;
    attackTimer = kFirstAttack;
    attackKindTimer = 0.f;
    attackKind = 0;
}

void cEnB_Ogr::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case OgrPatrol: statusTimer = cBossPatrol::patrolTime(); break;
    case OgrSink:
        statusTimer = kSinkTime;
        cBossFrame::playClip(this, "ogr_attack");
        break;
    // No timer is set, because the rise ends when cBossPatrol::rise() reports true and not after a
    // time.
    case OgrRise:
        cBossFrame::setMotor(this, cBossPatrol::kMotorCalm);
        cBossFrame::playClip(this, "ogr_move");
        break;
    case OgrRun:
        statusTimer = cBossPatrol::patrolTime();
        cBossFrame::playSound(this, "saw", statusTimer, false, true);
        cBossFrame::setMotor(this, cBossPatrol::kMotorFast);
        // runStep() reads direction, so the clip fits the way it is heading at this moment; later
        // turns are handled in beginContact().
        cBossFrame::playClip(this, runStep());
        break;
    case OgrFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnB_Ogr::math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Ogr::always_math_move(float& dt) { cBossFrame::step(this, dt, true); }

void cEnB_Ogr::chkTup(float& dt) {
    if (status != OgrPatrol) return;
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) status = OgrPatrol;
}

// Called from the patrol and the sink only, so both timers stand still during the run and the rise
// and go on from where they stopped.
void cEnB_Ogr::Attack(float& dt) {
    attackKindTimer -= dt;
    attackTimer -= dt;
    // attackKindTimer starts at 0, so the first patrol step lands here and the pause of 5 replaces
    // the one from pre_work(). If the new kind is a rocket and lasts 9, rockets leave after about
    // 5 and 8, and then the kind is drawn again.
    if (attackKindTimer < 0.f) {
        // A new kind of attack, and a pause before it.
        attackKindTimer = static_cast<float>(engine::Random::randInt() % 8 + 6);
        attackKind = engine::Random::randInt() % 2;
        attackTimer = kNewKindPause;
        return;
    }
    if (attackTimer > 0.f) return;
    const engine::Vec2 a = cBossFrame::centrePos(this);
    if (attackKind == 1) {
        // The rocket leaves above its middle but is aimed from its middle.
        cBossFrame::playSound(this, "l", 2.5f, false);
        cBossFrame::shoot(a + engine::Vec2(0.f, 100.f), "bullet_rocket", 5, kRocketSpeed, cBossFrame::towardsSkull(a));
        attackTimer = kRocketPause;
    } else {
        cBossPatrol::throwSword(this, a + engine::Vec2(0.f, 200.f), "sword_gravity");
        attackTimer = kSwordPause;
    }
}

void cEnB_Ogr::math_status(float& dt) {
    const float v = cBossFrame::speed(cBossPatrol::kSpeed, dt, life);
    switch (status) {
    case OgrWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(OgrPatrol);
        break;
    case OgrPatrol:
        cBossPatrol::walk(this, direction, v);
        Attack(dt);
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(OgrSink);
        break;
    case OgrSink:
        // A steady descent, still attacking; landing ends it early.
        cBossFrame::setVelocity(getBody(), b2Vec2(0.f, -v));
        Attack(dt);
        statusTimer -= dt;
        if (statusTimer < 0.f) {
            setEnemyStatus(OgrRun);
            statusTimer = cBossPatrol::patrolTime();
        }
        break;
    case OgrRun:
        cBossPatrol::dash(this, direction, v);
        statusTimer -= dt;
        if (statusTimer < 0.f) setEnemyStatus(OgrRise);
        break;
    case OgrRise:
        if (cBossPatrol::rise(this, v)) setEnemyStatus(OgrPatrol);
        break;
    case OgrFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            // The gone status has no case in this switch, so the exit is opened a single time.
            status = OgrGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnB_Ogr::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!acting() || !other || !mine || status == OgrFallOut || status == OgrGone) return;
    const int way = cBossPatrol::steer(other, mine);
    if (way >= 0) {
        // Must be set before the clip is chosen, as runStep() depends on it.
        direction = way;
        cBossFrame::playClip(this, status == OgrRun ? runStep() : "ogr_move");
    }
    // Comes before the deadly test and returns, so the contact that lands it is not also used to
    // kill the skull or to take life.
    if (status == OgrSink && cBossPatrol::lands(other, mine)) {
        setEnemyStatus(OgrRun);
        return;
    }
    const bool deadly = status == OgrSink || status == OgrRun;
    // Outside the sink and the run, touching the body does the skull no harm here.
    if (deadly && mine->id == cBossPatrol::FixBody && cBossFrame::isSkull(other)) {
        cBossFrame::killSkull(other);
        return;
    }
    if (status != OgrWait && cBossPatrol::boneOnBody(other, mine)) {
        cBossFrame::hurt(this, life, other, true);
        // Life may drop past zero in one hit, so the test is for below 1 and not for exactly 0.
        if (life < 1) setEnemyStatus(OgrFallOut);
    }
}
