/*
 * Keeps an axe swinging on a revolute joint and kills the skull when the blade touches it.
 * math_move reads the joint angle and goes round four phases, pushing and coasting to one side and
 * then to the other; drive does the pushing through the joint motor and the blade's spin. The
 * motor speeds are read from the first two children. Only kind 0 swings and kills; other kinds
 * just get the base behaviour.
 */
#include "entities/loot/cEnAxe.h"

#include "entities/cEntityBoard.h"
#include "widgets/cPicture.h"

namespace {

// The inverse rotational inertia about the centre of mass, as the solver uses it.
float inverseInertia(const b2Body* body) {
    if (body->IsFixedRotation()) return 0.f;
    b2MassData md;
    body->GetMassData(&md);
    const float i = md.I - md.mass * b2Dot(md.center, md.center);
    return i > 0.f ? 1.f / i : 0.f;
}

}  // namespace

cEnAxe::cEnAxe() = default;

b2RevoluteJoint* cEnAxe::pivot() const {
    // The cast below is valid only for a revolute joint, so any other type counts as having no
    // pivot.
    if (joints.empty() || !joints[0] || joints[0]->GetType() != e_revoluteJoint) return nullptr;
    return static_cast<b2RevoluteJoint*>(joints[0]);
}

float cEnAxe::childMotorSpeed(size_t i) const {
    return i < children.size() && children[i] ? children[i]->motorSpeed : 0.f;
}

void cEnAxe::pre_work() {
    cEntity::pre_work();
    // Clearing the counter lets the blade kill again.
    kindCounter = 0;
    if (kindType != 0 || joints.empty()) return;
    swing = kindParam.x != 0.f ? AxePushRight : AxePushLeft;
    if (b2RevoluteJoint* j = pivot()) j->SetMotorSpeed(-childMotorSpeed(1));
}

// Joint children are parts of the same kind.
cEntity* cEnAxe::newJointChild(const cEntity*) { return ownKindChild<cEnAxe>(); }

void cEnAxe::drive(float dt, float direction) {
    b2RevoluteJoint* j = pivot();
    if (j) j->SetMotorSpeed(direction * childMotorSpeed(0));
    b2Body* blade = children.empty() || !children[0] ? nullptr : children[0]->getBody();
    // Time × torque × inverse inertia is the gain in angular speed, so kPush acts as a torque and
    // a heavier blade gains less. A sleeping blade is left asleep.
    if (blade && blade->GetType() == b2_dynamicBody && blade->IsAwake())
        blade->SetAngularVelocity(blade->GetAngularVelocity() + dt * direction * kPush * inverseInertia(blade));
}

void cEnAxe::math_move(float& dt) {
    b2RevoluteJoint* j = kindType == 0 ? pivot() : nullptr;
    if (j) {
        const float a = j->GetJointAngle();
        if (swing == AxePushLeft) drive(dt, -1.f);
        else if (swing == AxePushRight) drive(dt, 1.f);
        // One change at most per step, in a fixed circle: push left until past -kFarAngle, coast
        // until above -kNearAngle, push right until past kFarAngle, coast until below kNearAngle.
        // While coasting drive is not called, so the motor keeps its last speed.
        if (swing == AxePushLeft && a < -kFarAngle) {
            swing = AxeSwingRight;
        } else if (swing == AxeSwingRight && a > -kNearAngle) {
            swing = AxePushRight;
            cEntityBoard::playAtPicture(this, "swing", 1.5f, false);
        } else if (swing == AxePushRight && a > kFarAngle) {
            swing = AxeSwingLeft;
        } else if (swing == AxeSwingLeft && a < kNearAngle) {
            swing = AxePushLeft;
            cEntityBoard::playAtPicture(this, "swing", 1.5f, false);
            j->SetMotorSpeed(-childMotorSpeed(1));
        }
    }
    cEntity::math_move(dt);
}

void cEnAxe::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (kindType != 0 || !other || !mine || mine->id != kBladeFixtureId || other->type != GameObjPlayer) return;
    // Only the first touch after pre_work kills; a second one raises the counter to 2 and stops
    // here. Touches by other fixtures or objects return earlier and do not use it up.
    if (++kindCounter != 1) return;
    if (cEntityBoard* board = cEntityBoard::current()) {
        // A tag without an owner falls back to the board's current player entity.
        const int skull = other->owner ? other->owner->uniqueId : board->getPlayers().entityId;
        board->EggDead(skull);
    }
}

void cEnAxe::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
}

void cEnAxe::runAction(int param) { cIdol::runAction(param); }

void cEnAxe::cancellAction() { cIdol::cancellAction(); }
