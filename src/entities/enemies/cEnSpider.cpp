/*
 * Runs the spider's status machine on the patrol base. walkAndWatch turns a walk into a charge,
 * and chargeStep keeps it going until the ground ends, a wall sensor touches, the stuck check
 * steps in or the spider dies. beginContact works beside these steps: it feeds the ground counts
 * they read and decides, from the fixture touched and the current status, whether the spider or
 * the skull dies.
 */
#include "entities/enemies/cEnSpider.h"

#include <cmath>

#include "widgets/cAnimateClip.h"
#include "entities/enemies/cEnemyKit.h"
#include "entities/cEntityBoard.h"

cEnSpider::cEnSpider() = default;

cEntity* cEnSpider::newJointChild(const cEntity*) { return ownKindChild<cEnSpider>(); }

void cEnSpider::pre_work() {
    cEntity::pre_work();
    resetContacts(kContactEntries);
    turnTimer = 0.f;
    // Going through setEnemyStatus even for the sleeping kind also shows its waiting picture.
    if (kindType == 0) setEnemyStatus(SpiderMoveLeft);
    else if (kindType == 1) setEnemyStatus(SpiderWait);
}

void cEnSpider::setEnemyStatus(int newStatus) {
    switch (newStatus) {
    case SpiderWait:
        status = newStatus;
        showAnimate("wait_wakeup", facingRight ? 1 : 0, 0);
        break;
    case SpiderWakeUp:
        status = newStatus;
        showAnimate("wakeup", facingRight ? 1 : 0, 0);
        break;
    case SpiderMoveLeft:
    case SpiderMoveRight:
        status = newStatus;
        facingRight = newStatus == SpiderMoveRight;
        // Passing the clip's own basePos back keeps its offset as it is. The null test is needed
        // here because the argument is evaluated before playClip makes its own check.
        playClip(facingRight ? "MoveRight" : "MoveLeft", 1.f, animateClip ? animateClip->basePos : engine::Vec2());
        break;
    case SpiderHurt:
        status = newStatus;
        hitTimer = kHurtTime;
        stopWalking();
        showAnimate("hurt", facingRight ? 0 : 1, 0);
        break;
    case SpiderDie: startDying(SpiderDie); break;
    case SpiderTurnRight:
    case SpiderTurnLeft: startTurn(newStatus); break;
    case SpiderChargeRight:
    case SpiderChargeLeft:
        status = newStatus;
        facingRight = newStatus == SpiderChargeRight;
        break;
    default: status = newStatus; break;
    }
}

void cEnSpider::chkTup(float& dt) { cEnPatrol::chkTup(dt); }

void cEnSpider::math_status(float& dt) { cEnPatrol::math_status(dt); }

void cEnSpider::statusStep(float dt) {
    switch (status) {
    case SpiderWait:
        if (skullWithin(kWakeDistance)) setEnemyStatus(SpiderWakeUp);
        break;
    case SpiderWakeUp:
        // Waking lasts as long as the picture's animation; without a picture the spider walks off
        // on the next step.
        if (pictureAnimationStopped()) wakeTowardsSkull();
        break;
    case SpiderMoveLeft:
    case SpiderMoveRight: walkAndWatch(dt); break;
    case SpiderChargeLeft:
    case SpiderChargeRight: chargeStep(dt); break;
    case SpiderHurt:
        hitTimer -= dt;
        if (hitTimer < 0.f) setEnemyStatus(facingRight ? SpiderMoveRight : SpiderMoveLeft);
        break;
    case SpiderDie: dyingStep(dt, SpiderRemoved); break;
    case SpiderTurnRight:
    case SpiderTurnLeft: turnStep(dt); break;
    default: break;
    }
}

void cEnSpider::walkAndWatch(float dt) {
    const bool right = status == SpiderMoveRight;
    const engine::Vec2 d = cEntityBoard::aimPoint() - cEnemyKit::bodyPos(this);
    const bool ahead = right ? d.x > 0.f : d.x < 0.f;
    // A skull 600 pixels ahead and 50 higher starts a charge; at the same distance behind, or 150
    // higher, the spider walks on.
    if (ahead && std::fabs(d.x) < kSightAcross && std::fabs(d.y) < kSightUpDown) {
        // The charge speed is set now because walkStep is skipped; chargeStep only takes over on
        // the next step.
        cEnemyKit::setVelocityX(getBody(), right ? kChargeSpeed * dt : -kChargeSpeed * dt);
        setEnemyStatus(right ? SpiderChargeRight : SpiderChargeLeft);
        return;
    }
    walkStep(kWalkSpeed, dt);
}

// Does not look for the skull again, so a charge goes on past it or after it has left the level.
// At the longest step the speed is 870 × 0.03 = 26.1.
void cEnSpider::chargeStep(float dt) {
    const bool right = status == SpiderChargeRight;
    cEnemyKit::setVelocityX(getBody(), right ? kChargeSpeed * dt : -kChargeSpeed * dt);
    if (groundCount(right ? FixGroundRight : FixGroundLeft) < 1)
        setEnemyStatus(right ? SpiderTurnLeft : SpiderTurnRight);
}

// Shows the explosion at the contact point, for hits on the head; a thrown bone's hit is shown at
// the bone's picture instead.
void cEnSpider::kill(const sPhisicsContact& contact) {
    hitAt(contact);
    setEnemyStatus(SpiderDie);
}

void cEnSpider::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    // An empty list means pre_work has not sized it yet, so there is nothing to count into.
    if (!other || !mine || contacts.empty()) return;
    // Has to come before the dying test, since endContact lowers the count whatever the status.
    countGround(mine, +1);
    if (dying()) return;
    if (flyingPlayerBullet(other)) {
        hitAtPicture(other);
        setEnemyStatus(SpiderDie);
        return;
    }
    turnAtWall(other, mine);
    if (mine->id == FixHead) {
        if (status == SpiderHurt) {
            if (cEnemyKit::isSkull(other) && hitTimer < kHurtKillAfter) kill(contact);
        } else if (cEnemyKit::isStomper(other)) {
            kill(contact);
        }
        // Ends head contacts here, so a skull landing on the head is never killed by that same
        // touch.
        return;
    }
    if (!cEnemyKit::isSkull(other)) return;
    // The front must match the direction of the charge: touching the left front during a charge to
    // the right, or either front while walking, does the skull no harm.
    if ((status == SpiderChargeLeft && mine->id == FixChargeLeft) ||
        (status == SpiderChargeRight && mine->id == FixChargeRight))
        cEnemyKit::killSkull(other);
}

void cEnSpider::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEnPatrol::endContact(other, mine, contact);
}

void cEnSpider::runAction(int param) { cEnPatrol::runAction(param); }

void cEnSpider::cancellAction() { cEnPatrol::cancellAction(); }
