#pragma once
// A swinging axe: a blade on a motor-driven pivot that is pushed to one side, swings through,
// is pushed to the other side and swings back. Its blade (fixture 3) kills the skull.
#include "entities/cEntity.h"

enum eEnAxeSwing : int {
    AxePushLeft = 0,     // driven and pushed towards -80 degrees
    AxeSwingRight = 1,   // falling back from the left
    AxePushRight = 2,    // driven and pushed towards +80 degrees
    AxeSwingLeft = 3,    // falling back from the right
};

class cEnAxe : public cEntity {
public:
    static constexpr int kBladeFixtureId = 3;
    // Turning points of the swing (radians: 80 and 16 degrees) and the push (torque).
    static constexpr float kFarAngle = 1.3962634f;
    static constexpr float kNearAngle = 0.27925268f;
    static constexpr float kPush = 40500.f;

    cEnAxe();

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    // Joint children are axes too, of the parent's kind, so the blade reports its own hits.
    cEntity* newJointChild(const cEntity* libChild) override;

    int swing = AxePushLeft;

private:
    b2RevoluteJoint* pivot() const;
    float childMotorSpeed(size_t i) const;
    void drive(float dt, float direction);
};
