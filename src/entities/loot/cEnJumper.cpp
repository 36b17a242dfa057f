/*
 * Raises the motor force of the plate's slider when the plate is pressed down. beginContact and
 * endContact keep the number of plate contacts inside the zone in kindCounter, and math_move
 * compares the heights of plate and base only while that number is above zero. The launch force
 * set there lasts until endContact sees the last contact go, even if the plate has already risen.
 */
#include "entities/loot/cEnJumper.h"

#include <cmath>

#include "entities/cEntityBoard.h"
#include "widgets/cPicture.h"

cEnJumper::cEnJumper() = default;

void cEnJumper::pre_work() {
    cEntity::pre_work();
    compressed = false;
}

bool cEnJumper::isPlateInZone(const cGamePhisicObj* other, const cGamePhisicObj* mine) {
    return other && mine && mine->id == kZoneFixtureId && other->id == kPlateFixtureId;
}

b2PrismaticJoint* cEnJumper::slider() const {
    if (joints.size() < 2 || !joints[1] || joints[1]->GetType() != e_prismaticJoint) return nullptr;
    return static_cast<b2PrismaticJoint*>(joints[1]);
}

void cEnJumper::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (kindType == 0 && isPlateInZone(other, mine)) ++kindCounter;
}

void cEnJumper::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
    // The test for a positive count ignores an end without a counted begin.
    if (kindType != 0 || !isPlateInZone(other, mine) || kindCounter <= 0) return;
    if (--kindCounter == 0)
        if (b2PrismaticJoint* j = slider()) j->SetMaxMotorForce(kRestForce);
}

void cEnJumper::math_move(float& dt) {
    if (kindType == 0) {
        bool pressed = false;
        if (kindCounter > 0 && children.size() >= 2) {
            b2Body* base = children[0]->getBody();
            b2Body* plate = children[1]->getBody();
            pressed = base && plate && std::fabs(plate->GetPosition().y - base->GetPosition().y) < kPressedDistance;
        }
        if (pressed) {
            if (b2PrismaticJoint* j = slider()) j->SetMaxMotorForce(kLaunchForce);
            // compressed still holds the previous frame's result here, so the sound plays only
            // when a press begins.
            if (!compressed) cEntityBoard::playAtPicture(this, "jump", 2.0f, false);
        }
        compressed = pressed;
    }
    cEntity::math_move(dt);
}
