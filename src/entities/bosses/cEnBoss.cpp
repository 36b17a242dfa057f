/*
 * Runs a boss fight as a state machine: the boss waits for the skull, rolls, tires, takes blows
 * and at last falls out. math_status advances the current state, beginContact changes it on
 * collisions, and setEnemyStatus does the work that goes with entering a state. patrolTimer limits
 * the rolling and statusTimer the rest, while direction keeps the last way it rolled, so that it
 * can roll on after a rest or a blow. pre_work has to run first, as contacts change no state until
 * prepared is set.
 */
#include "entities/bosses/cEnBoss.h"

#include "entities/enemies/cEnBullet.h"
#include "engine/Random.h"

cEnBoss::cEnBoss() = default;

// The library child is not looked at: the new child depends on this class and variant, not on its
// TypeEntinity.
cEntity* cEnBoss::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnBoss>(), variant); }

void cEnBoss::pre_work() {
    cEntity::pre_work();
    // Another variant stays unprepared, so acting() is false for it and contacts never change its
    // state.
    if (variant != 0) return;
    prepared = true;
    fallDetectEnabled = true;
    life = kLife;
    setEnemyStatus(BossWait);
}

void cEnBoss::fall_detect() { cBossFrame::playSound(this, "fall", 1.5f, false); }

void cEnBoss::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case BossWait: cBossFrame::playClip(this, "green_ustal"); break;
    case BossTired:
        // Tired, it stands: it stops rolling where it is.
        statusTimer = kTiredTime;
        cBossFrame::stopRolling(getBody());
        cBossFrame::playClip(this, "green_ustal");
        break;
    case BossRollRight:
    case BossRollLeft:
        direction = newStatus == BossRollRight ? 1 : 0;
        cBossFrame::playClip(this, "green_move");
        break;
    case BossHurt:
        cBossFrame::bounceSkull();
        cBossFrame::playSound(this, "hit", 1.5f, false);
        cBossFrame::playSound(this, "horn", 4.5f, false);
        cBossFrame::playClip(this, "green_damage");
        break;
    case BossFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

void cEnBoss::resumeRolling() {
    // A draw of 23 gives 3 + 8 = 11 for the next patrol. direction still holds the way it rolled
    // before the stop.
    patrolTimer = static_cast<float>(engine::Random::randInt() % 10 + 8);
    setEnemyStatus(direction == 0 ? BossRollLeft : BossRollRight);
}

void cEnBoss::math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBoss::always_math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBoss::chkTup(float& dt) {
    if (status != BossRollRight && status != BossRollLeft) return;
    if (cBossFrame::stuck(this, stuckMemory, status, dt))
        setEnemyStatus(status == BossRollRight ? BossRollLeft : BossRollRight);
}

void cEnBoss::math_status(float& dt) {
    switch (status) {
    case BossWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        patrolTimer = static_cast<float>(engine::Random::randInt() % 10 + 8);
        setEnemyStatus(BossRollRight);
        break;
    case BossRollRight:
    case BossRollLeft: roll(dt); break;
    case BossTired:
        statusTimer -= dt;
        if (statusTimer < 0.f) resumeRolling();
        break;
    case BossHurt:
        if (cBossFrame::clipStopped(this)) resumeRolling();
        break;
    case BossFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            // Set directly; math_status has no case for BossGone, so the exit is not opened again
            // on the next step.
            status = BossGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnBoss::roll(float dt) {
    b2Body* body = getBody();
    const float v = cBossFrame::speed(kSpeed, dt, life);
    // Box2D turns counter-clockwise for a positive speed: rolling right is a negative one.
    if (body) {
        body->SetAngularVelocity(status == BossRollRight ? -v : v);
        body->SetAwake(true);
    }
    jumpTimer -= dt;
    patrolTimer -= dt;
    if (patrolTimer < 0.f) {
        setEnemyStatus(BossTired);
        // Leaving here keeps a boss that has just tired from jumping in the same step.
        return;
    }
    // With life 2 it jumps only while rolling right, at 1 both ways. jumpTimer runs down even when
    // no jump is allowed, so one can be due as soon as it is.
    const bool mayJump = status == BossRollRight ? life < 3 : life <= 1;
    if (jumpTimer < 0.f && mayJump) {
        jumpTimer = static_cast<float>(engine::Random::randInt() % 5 + 2);
        if (body && body->GetType() == b2_dynamicBody)
            body->ApplyLinearImpulse(b2Vec2(0.f, 90000.f * 200.f * dt), body->GetPosition(), true);
    }
}

void cEnBoss::takeHit(cGamePhisicObj* hitter) {
    statusTimer = 0.f;
    cBossFrame::hit(this, life, hitter);
    if (life < 1) setEnemyStatus(BossFallOut);
    else setEnemyStatus(BossHurt);
}

void cEnBoss::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!acting() || !other || status == BossFallOut || status == BossGone) return;
    const bool rolling = status == BossRollRight || status == BossRollLeft;
    if (other->owner && other->owner != this) {
        // Each mark counts for one direction only, so touching it again on the way back does not
        // turn the boss once more.
        if (status == BossRollRight && other->owner->linkId == kTurnLeftLink) setEnemyStatus(BossRollLeft);
        else if (status == BossRollLeft && other->owner->linkId == kTurnRightLink) setEnemyStatus(BossRollRight);
    }
    if (cBossFrame::isSkull(other)) {
        if (rolling) cBossFrame::killSkull(other);
        else if (status == BossTired && cBossFrame::skullAbove(other, this)) takeHit(other);
        return;
    }
    if (cEnBullet* bone = cBossFrame::flyingBone(other)) {
        if (status == BossTired) takeHit(other);
        else cBossFrame::fizzle(bone);
    }
}
