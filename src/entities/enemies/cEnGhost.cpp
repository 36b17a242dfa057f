/*
 * Flies a ghost that sweeps past the skull several times and then attacks. It aims once, cruises
 * in a straight line through the target, and aims again after getting far enough away; each sweep
 * that comes close uses up one pass. Only an attacking ghost reacts to contact, killing with its
 * body or dying at its weak spot. The contact table must be filled by pre_work first.
 */
#include "entities/enemies/cEnGhost.h"

#include <cmath>

#include "entities/cEntityBoard.h"
#include "entities/enemies/cEnemyKit.h"
#include "widgets/cPicture.h"
#include "engine/Random.h"

cEnGhost::cEnGhost() = default;

cEntity* cEnGhost::newJointChild(const cEntity*) { return ownKindChild<cEnGhost>(); }

void cEnGhost::pre_work() {
    cEntity::pre_work();
    contacts.assign(kContactEntries, 0);
    if (kindType != 0) return;  // any other variant stays inert
    status = GhostAim;
    passCounted = false;
    // For a non-negative random number this gives 1 to 5 harmless passes.
    passesLeft = engine::Random::randInt() % 5 + 1;
}

void cEnGhost::math_move(float& dt) {
    math_status(dt);
    cEntity::math_move(dt);
}

void cEnGhost::showMirrored(const char* name) { showAnimate(name, facingRight ? 1 : 0, 0); }

void cEnGhost::aim() {
    const engine::Vec2 skull = cEntityBoard::aimPoint();
    const engine::Vec2 at = cEnemyKit::centrePos(this);
    b2Vec2 d(skull.x - at.x, skull.y - at.y);
    // When the ghost is exactly on the target the old direction is kept, so it never stops for
    // lack of one.
    if (d.Normalize() > b2_epsilon) direction = d;
    facingRight = skull.x >= at.x;
}

void cEnGhost::fly(float speed, float dt) {
    b2Body* body = getBody();
    if (!body) return;
    body->SetLinearVelocity(b2Vec2(direction.x * speed * dt, direction.y * speed * dt));
    body->SetAwake(true);
}

float cEnGhost::distanceToSkull() const {
    const engine::Vec2 d = cEntityBoard::aimPoint() - cEnemyKit::bodyPos(this);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

void cEnGhost::setEnemyStatus(int newStatus) {
    status = newStatus;
    if (newStatus == GhostDie) showMirrored("die");
}

void cEnGhost::math_status(float& dt) {
    switch (status) {
    case GhostAim:
        aim();
        showMirrored("move");
        status = GhostCruise;
        break;
    case GhostCruise: {
        fly(kCruiseSpeed, dt);
        const float d = distanceToSkull();
        if (d > kLoseDistance) {
            // Aiming again also rearms the pass counter, so lingering near the skull counts as one
            // pass.
            status = GhostAim;
            passCounted = false;
        } else if (d < kPassDistance && !passCounted) {
            passCounted = true;
            // The value is tested before it is lowered: starting at 1, the first pass leaves 0 and
            // the second starts the attack.
            if (passesLeft-- <= 0) {
                passCounted = false;
                status = GhostAttack;
                facingRight = cEntityBoard::aimPoint().x >= cEnemyKit::centrePos(this).x;
                showMirrored("attack");
            }
        }
        break;
    }
    case GhostAttack:
        fly(kAttackSpeed, dt);
        // Between corrections the attack flies straight on, so the skull can dodge it. There is no
        // way back to cruising.
        if (distanceToSkull() > kReaimDistance) {
            aim();
            showMirrored("attack");
        }
        break;
    case GhostDie:
        // Without a picture there is no animation to wait for, and removal follows at once.
        if (!picture || !picture->isPlayAnimation()) {
            status = GhostRemoved;
            if (cEntityBoard* b = cEntityBoard::current()) b->AddEntityForDeleteFromLevel(this);
        }
        break;
    default: break;
    }
}

void cEnGhost::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!other || !mine || contacts.empty()) return;
    // The status test also settles the order of contacts: once the weak spot is touched, a later
    // body contact no longer kills.
    if (kindType != 0 || status != GhostAttack || !cEnemyKit::isSkull(other)) return;
    if (mine->id == FixBody) {
        if (contacts[FixBody] != 0) return;
        // Never cleared outside pre_work, so a ghost kills only once.
        contacts[FixBody] = 1;
        cEnemyKit::killSkull(other);
    } else if (mine->id == FixWeakSpot) {
        setEnemyStatus(GhostDie);
    }
}

void cEnGhost::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
}

void cEnGhost::runAction(int param) { cIdol::runAction(param); }

void cEnGhost::cancellAction() { cIdol::cancellAction(); }
