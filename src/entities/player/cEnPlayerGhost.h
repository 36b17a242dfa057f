#pragma once
// The egg's ghost: leaves the egg's body behind and floats freely, steered by the joystick,
// on a leash of 32 m around the body; sent home, it flies back and deletes itself.
#include "entities/cEntity.h"

class cEnPlayer;

enum eEnPlayerGhostStatus : int {
    GhostStatusActive = 0,
    GhostStatusAppear = 1,
    GhostStatusReturn = 2,
    GhostStatusFinished = 3,
};

class cEnPlayerGhost : public cEntity {
public:
    static constexpr float kLeash = 32.f;  // metres

    cEnPlayerGhost();
    ~cEnPlayerGhost() override;

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override { cIdol::runAction(param); }
    void cancellAction() override { cIdol::cancellAction(); }
    void pre_work() override;
    virtual void move_to_player();
    virtual void math_status(float& dt);

    void setGhostStatus(eEnPlayerGhostStatus s);
    void egg_move_jostik(engine::Vec2 direction);
    void egg_jump_jostik() {}

    int ghostStatus() const { return kindType; }

    bool facingLeft = false;
    cEnPlayer* player = nullptr;  // the egg it belongs to; not owned

private:
    void writeFilter(int category, int mask, int group);
};
