#pragma once
// Loot lying in the level: a coin the skull (or the fly) picks up for gold. A coin must be a
// moment old before it can be taken, so that coins spilled from a broken vase fly out first,
// and after two minutes at rest it is made static to cost the world nothing.
#include "entities/cEntity.h"

enum eEnLutStatuse : int {
    LutLying = 0,
    LutCollected = 1,
    LutCollected2 = 2,
    LutCollected3 = 3,
};

class cEnLut : public cEntity {
public:
    // Youngest age at which a coin can be collected, and the rest time after which it is
    // made static (seconds).
    static constexpr float kCollectAge = 0.1f;
    static constexpr float kRestAge = 120.2f;

    cEnLut();

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    // Joint children are coins too, of the parent's kind.
    cEntity* newJointChild(const cEntity* libChild) override;
    virtual void math_status(float& dt);

    eEnLutStatuse status = LutLying;
    float age = 0.f;
};
