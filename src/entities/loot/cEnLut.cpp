/*
 * Takes a coin from lying to collected. math_status ages it, and beginContact accepts the first
 * touch by the player or the fly after 0.1 s, which books the gold and queues the coin for
 * deletion. The status then steps on to LutCollected3, one value per math_status call.
 */
#include "entities/loot/cEnLut.h"

#include "entities/cEntityBoard.h"
#include "widgets/cPicture.h"

cEnLut::cEnLut() = default;

void cEnLut::pre_work() {
    cEntity::pre_work();
    frozen = false;
    if (kindType == 0) {
        status = LutLying;
        age = 0.f;
    }
}

// Joint children are parts of the same kind.
cEntity* cEnLut::newJointChild(const cEntity*) { return ownKindChild<cEnLut>(); }

void cEnLut::math_move(float& dt) {
    if (idBody == 1) math_status(dt);
    cEntity::math_move(dt);
}

void cEnLut::math_status(float& dt) {
    age += dt;
    if (status == LutCollected) {
        status = LutCollected2;
    } else if (status == LutCollected2) {
        status = LutCollected3;
    } else if (status == LutLying && age > kRestAge && !frozen) {
        // age counts from pre_work, moving or not. A coin still at 1 m/s or faster after 120.2 s
        // is tested again on each step until it slows down.
        b2Body* body = getBody();
        if (body && body->GetLinearVelocity().LengthSquared() < 1.f) {
            body->SetLinearVelocity(b2Vec2(0.f, 0.f));
            body->SetAngularVelocity(0.f);
            body->SetType(b2_staticBody);
            frozen = true;
        }
    }
}

void cEnLut::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (kindType != 0 || status != LutLying || !other) return;
    if (other->type != GameObjPlayer && other->type != GameObjPlayerFly) return;
    // beginContact comes only when a touch starts, so one that began too early does not collect
    // the coin later; it has to be touched anew.
    if (age <= kCollectAge) return;
    if (++kindCounter != 1) return;
    status = LutCollected;
    cEntityBoard::playAtPicture(this, "money", 1.5f, false);
    if (cEntityBoard* board = cEntityBoard::current()) {
        board->AddGoldFromLevel(this);
        board->AddEntityForDeleteFromLevel(this);
    }
}

void cEnLut::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
}

void cEnLut::runAction(int param) { cIdol::runAction(param); }

void cEnLut::cancellAction() { cIdol::cancellAction(); }
