/*
 * Times and drives the strokes of a press. math_move adds to the accumulator and stepTiming
 * compares it with kindParam to turn an automatic press or a saw round, while a door press is
 * turned by runAction and cancellAction. Each stroke goes through drive, which changes motor, flag
 * and clock together. beginContact reads the flag to tell whether an automatic press may kill.
 */
#include "entities/traps/cEnPress.h"

#include "entities/cEntityBoard.h"
#include "entities/traps/cTrapKit.h"

cEnPress::cEnPress() = default;

float cEnPress::speed() const { return children.empty() ? 0.f : children[0]->motorSpeed; }

void cEnPress::drive(float newSpeed, bool press) {
    if (joints.empty()) return;
    cTrapKit::setMotorSpeed(joints[0], newSpeed);
    pressing = press;
    // beginContact reads the flag of the entity it runs on, so the head needs its own copy;
    // without it a touch on a closing head would not count as deadly.
    if (!children.empty())
        if (cEnPress* head = dynamic_cast<cEnPress*>(children[0])) head->pressing = press;
    accumulator = 0.f;
}

// Joint children are parts of the same press, with its setting.
cEntity* cEnPress::newJointChild(const cEntity*) {
    cEnPress* child = ownKindChild<cEnPress>();
    child->kindParam = kindParam;
    return child;
}

void cEnPress::pre_work() {
    cEntity::pre_work();
    accumulator = 0.f;
    pressing = false;
    openedBySwitch = false;
    if (kindType == KindDoor) drive(speed() / -10.f, true);  // a closed door holds itself shut
}

void cEnPress::stepTiming() {
    // Only the press that owns the joint times the strokes; its head follows.
    if (joints.empty()) return;
    const float v = speed();
    if (kindType == KindAutomatic) {
        if (!pressing && accumulator > kindParam.x) {
            drive(-v, true);
            cTrapKit::playSound(this, "press", 2.0f, false);
        } else if (pressing && accumulator > kindParam.y) {
            // Opening is ten times slower than closing: with a motorSpeed of 20 the press closes
            // at -20 and opens at 2.
            drive(v / 10.f, false);
        }
    } else if (kindType == KindMovingSaw && joints.size() >= 2) {
        if (!pressing && accumulator > kindParam.x) {
            drive(-v, true);
        } else if (pressing && accumulator > kindParam.y) {
            drive(v, false);
            // The looped sound is given kindParam.x seconds, the same time the saw waits before it
            // turns round again.
            cTrapKit::playSound(this, "saw", kindParam.x, false, true);
        }
    }
}

void cEnPress::math_move(float& dt) {
    accumulator += dt;
    stepTiming();
    cEntity::math_move(dt);
}

void cEnPress::keepAwake() {
    if (b2Body* body = getBody()) {
        // Box2D does not move a sleeping body, so a press that fell asleep would stop partway
        // through its stroke.
        body->SetSleepingAllowed(false);
        body->SetAwake(true);
    }
    if (!children.empty())
        if (b2Body* head = children[0]->getBody()) {
            head->SetSleepingAllowed(false);
            head->SetAwake(true);
        }
}

void cEnPress::always_math_move(float& dt) {
    // A door press keeps opening or closing off screen, so a door opened far away is open
    // when the player gets there.
    if (kindType != KindDoor) return;
    math_move(dt);
    keepAwake();
}

void cEnPress::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (kindType == KindDoor || !cTrapKit::isStatic(mine) || !cTrapKit::isSkull(other) || !other->owner)
        return;
    if (kindType == KindAutomatic && !pressing) return;
    if (kindCounter != 0) return;
    kindCounter = 1;
    if (cEntityBoard* b = cEntityBoard::current()) b->EggDead(other->owner->uniqueId);
}

void cEnPress::runAction(int param) {
    cEntity::runAction(param);
    if (kindType != KindDoor) return;
    openedBySwitch = true;
    drive(speed() / 10.f, false);
    // drive returns early when there is no joint and leaves the flag as it was; this line sets it
    // in that case too.
    pressing = false;
    // Once the board reports the door of this link as open, a further call skips both the change
    // and the sound.
    if (cEntityBoard* b = cEntityBoard::current())
        if (!b->door_is_open(linkId)) {
            b->door_open(linkId);
            cTrapKit::playSound(this, "op", 2.5f, true);
        }
}

void cEnPress::cancellAction() {
    cEntity::cancellAction();
    if (kindType != KindDoor) return;
    drive(speed() / -10.f, true);
    pressing = true;
    if (cEntityBoard* b = cEntityBoard::current())
        if (b->door_is_open(linkId)) {
            b->door_close(linkId);
            cTrapKit::playSound(this, "cl", 2.5f, true);
        }
}
