#pragma once
// A pushable cube. A dispensed cube (kindType 1) counts its life down, blinks for a second
// and then drops out of the world through everything.
#include "entities/cEntity.h"

enum eEnCubeStatus {
    CubeStatusIdle = 0,
    CubeStatusLife = 1,   // counting its life down
    CubeStatusBlink = 2,  // the warning before it goes
    CubeStatusGone = 3,   // falling out of the world
};

class cEnCube : public cEntity {
public:
    static constexpr float kDefaultLife = 15.f;
    static constexpr float kBlinkTime = 1.f;

    cEnCube();

    void math_move(float& dt) override;
    void pre_work() override;
    void fall_detect() override;
    void touch_detect() override;
    virtual void math_status(float& dt);

    // The life in seconds; a cube already counting restarts its count with it.
    void setCubeTimeLife(int seconds);

    float life = kDefaultLife;
    float timer = 0.f;
    eEnCubeStatus status = CubeStatusIdle;

private:
    void dropOut();
};
