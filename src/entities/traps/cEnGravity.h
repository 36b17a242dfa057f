#pragma once
// A block that falls. kindType 0: crumbles when something touches it and falls 0.5 s
// later, through the player, harming no one; 1: held until its link fires, then falls and
// kills a skull it hits from above while falling fast.
#include "entities/cEntity.h"

enum eEnGravityStatuse {
    GravityStatusRest = 0,
    GravityStatusCrumble = 2,
    GravityStatusFall = 3,
    GravityStatusLanded = 4,
};

class cEnGravity : public cEntity {
public:
    enum eGravityKind { KindCrumbling = 0, KindReleased = 1 };
    static constexpr float kCrumbleTime = 0.5f;
    static constexpr float kLandTime = 1.5f;
    static constexpr float kDeadlySpeed2 = 3.f;  // (m/s)^2

    cEnGravity();

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void pre_work() override;
    void fall_detect() override;
    virtual void math_status(float& dt);
    virtual void action_cancell() {}

    void setStatus(eEnGravityStatuse s);

    eEnGravityStatuse status = GravityStatusRest;
    float accumulator = 0.f;

private:
    float speed2() const;
    void hitFromAbove(cGamePhisicObj* other, const sPhisicsContact& contact);
};
