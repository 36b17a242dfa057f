#pragma once
// The egg's flying machine: a body with two flapping wings; each jump press is a flap, the
// joystick steers it sideways, and a blow from below crashes it.
#include "entities/cEntity.h"

class cEnPlayer;

enum eEnPlayerFlyStatus : int {
    FlyStatusFlying = 0,
    FlyStatusLaunch = 1,
};

class cEnPlayerFly : public cEntity {
public:
    static constexpr float kFlapPause = 0.6f;
    static constexpr float kFlapLength = 0.3f;
    static constexpr float kWingSpeed = 1500.f;

    cEnPlayerFly();
    ~cEnPlayerFly() override;

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj*, cGamePhisicObj*, sPhisicsContact) override {}
    void runAction(int param) override { cIdol::runAction(param); }
    void cancellAction() override { cIdol::cancellAction(); }
    void pre_work() override;
    virtual void move_to_player() {}
    virtual void math_status(float& dt);

    void setStatus(eEnPlayerFlyStatus s) { kindType = s; }
    void egg_move_jostik(engine::Vec2 direction);
    // A flap; false when the last one was less than 0.6 s ago.
    bool egg_jump_jostik();
    void set_progress_line(float fraction);

    float lastFlapTime = 1.0f;
    bool flapping = false;
    float flapStartTime = 0.f;
    bool facingRight = true;
    cEnPlayer* player = nullptr;  // the egg it carries; not owned
};
