/*
 * Takes a falling block through rest, crumble, fall and landed. A contact starts the crumbling
 * kind and runAction starts the released kind; from then on math_status, called by math_move
 * before the base movement, moves the status on by time and speed. Contacts of a released block go
 * to hitFromAbove, which decides on a hit from status, speed and height.
 */
#include "entities/traps/cEnGravity.h"

#include "entities/cEntityBoard.h"
#include "entities/player/cEnPlayer.h"
#include "entities/player/cEnPlayerFly.h"
#include "widgets/cPicture.h"
#include "entities/traps/cTrapKit.h"

cEnGravity::cEnGravity() = default;

// Restarts the clock with the status, so the times compared in math_status count from the last
// change and not from the start of the level.
void cEnGravity::setStatus(eEnGravityStatuse s) {
    status = s;
    accumulator = 0.f;
}

// Squared speed spares a square root; the limit of 3 it is compared with means about 1.73 m/s.
float cEnGravity::speed2() const {
    const b2Body* body = getBody();
    return body ? body->GetLinearVelocity().LengthSquared() : 0.f;
}

void cEnGravity::pre_work() {
    cEntity::pre_work();
    setStatus(GravityStatusRest);
    fallDetectEnabled = true;
}

void cEnGravity::fall_detect() { cTrapKit::playSound(this, "fall", 1.5f, false); }

void cEnGravity::math_move(float& dt) {
    math_status(dt);
    cEntity::math_move(dt);
}

void cEnGravity::math_status(float& dt) {
    accumulator += dt;
    b2Body* body = getBody();
    if (kindType == KindCrumbling && status == GravityStatusCrumble && accumulator > kCrumbleTime) {
        if (body) {
            body->SetType(b2_dynamicBody);
            if (b2Fixture* first = body->GetFixtureList()) {
                // Box2D keeps fixtures newest first: the first one made is the last in the list.
                while (first->GetNext()) first = first->GetNext();
                // In Box2D two fixtures with the same negative group do not collide; otherwise
                // each mask must hold the other's category, so this one now meets only fixtures
                // with category bit 0x0008 that accept 0x0002.
                b2Filter f;
                f.categoryBits = 0x0002;
                f.maskBits = 0x0008;
                f.groupIndex = -17;
                first->SetFilterData(f);
            }
        }
        if (picture) picture->setPictureFrame(1);
        setStatus(GravityStatusFall);
        cTrapKit::playSound(this, "prefall", 1.5f, true);
        return;
    }
    // Both conditions are needed: a block that has just been let go is still slow, so speed alone
    // would call it landed at once.
    if (status == GravityStatusFall && accumulator > kLandTime && speed2() < kDeadlySpeed2)
        setStatus(GravityStatusLanded);
}

void cEnGravity::runAction(int param) {
    cEntity::runAction(param);
    if (kindType != KindReleased || status != GravityStatusRest) return;
    if (b2Body* body = getBody()) body->SetType(b2_dynamicBody);
    setStatus(GravityStatusFall);
    cTrapKit::playSound(this, "prefall", 1.5f, true);
}

void cEnGravity::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!other) return;
    if (kindType == KindCrumbling) {
        if (other->type == GameObjCommon) return;
        ++kindCounter;
        if (kindCounter == 1 && status == GravityStatusRest) {
            cTrapKit::playSound(this, "crash", 1.5f, true);
            if (picture) picture->setPictureFrame(1);
            setStatus(GravityStatusCrumble);
        }
    } else if (kindType == KindReleased) {
        hitFromAbove(other, contact);
    }
}

void cEnGravity::hitFromAbove(cGamePhisicObj* other, const sPhisicsContact& contact) {
    if (status != GravityStatusFall || speed2() <= kDeadlySpeed2) return;
    const bool skull = cTrapKit::isSkull(other);
    if (!skull && !cTrapKit::isFly(other)) return;
    if (!other->body || !other->owner || kindCounter > 1) return;
    const float otherY = other->body->GetWorldCenter().y * units::kPixelsPerMeter;
    // y grows upward, so a victim under the block has the smaller y: with the block's centre at
    // 200, one at 180 is hit and one at 220 is spared.
    if (otherY >= cTrapKit::centrePixels(this).y) return;
    ++kindCounter;
    if (skull) {
        cTrapKit::sendLevelEvent("kivGravityKill_lev_", linkId);
        if (cEntityBoard* b = cEntityBoard::current()) b->EggDead(other->owner->uniqueId);
    } else if (cEnPlayerFly* fly = dynamic_cast<cEnPlayerFly*>(other->owner)) {
        if (fly->player) fly->player->crashFly(contact.points[0]);
    }
}
