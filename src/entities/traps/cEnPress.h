#pragma once
// A press moving along its first joint (prismatic), whose motor speed comes from the first
// child's motorSpeed. kindType 0: automatic press, closes after kindParam.x seconds open and
// opens after kindParam.y seconds closed, deadly while closing; 1: door press, opened and
// closed by its link; 2: moving saw, goes and comes back on the same timing, always deadly.
// Joint children (the press head) are presses of the same kind and carry their own
// pressing flag, which the parent keeps up to date.
#include "entities/cEntity.h"

class cEnPress : public cEntity {
public:
    enum ePressKind { KindAutomatic = 0, KindDoor = 1, KindMovingSaw = 2 };

    cEnPress();

    void math_move(float& dt) override;
    void always_math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    cEntity* newJointChild(const cEntity* libChild) override;

    float accumulator = 0.f;
    bool pressing = false;
    bool openedBySwitch = false;  // a switch has opened this door press at least once

private:
    float speed() const;
    // Sets the first joint's motor, the pressing flag (here and on the first child) and
    // restarts the accumulator. Nothing happens without a joint.
    void drive(float motorSpeed, bool press);
    void stepTiming();
    void keepAwake();
};
