#pragma once
// The boar: walks its patrol between walls firing slow homing rockets, sinks slowly to the
// ground and there stands spitting fans of three fireballs, and rises back to its height.
// Its tusks kill the skull that touches them; a skull landing on its back hurts it in any
// status and bounces off; flying bones on its body hurt it. Its two eyes follow the skull.
//
// Fixture ids: 3 and 4 side sensors, 5 bottom sensor, 55 body, 33 tusks. Sub-pictures: 0 the
// hit picture, 1 and 2 the eyes. Sounds "boss_music", "hit", "l", "f". Two joints: the
// first one's motor turns faster while it stands spitting.
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnB_BorovStatuse : int {
    BorovWait = 0,
    BorovPatrol = 2,
    BorovSink = 3,
    BorovRise = 4,
    BorovSpit = 5,
    BorovFallOut = 7,
    BorovGone = 8,
};

class cEnB_Borov : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 30;
    static constexpr float kFirstFire = 0.5f;
    static constexpr float kSpitTime = 5.f;
    static constexpr int kRocketSpeed = 150;
    static constexpr float kEyeRadius = 10.f;

    cEnB_Borov();

    void math_move(float& dt) override;
    void always_math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override {}
    void runAction(int param) override { cIdol::runAction(param); }
    void cancellAction() override { cIdol::cancellAction(); }
    void pre_work() override;
    cEntity* newJointChild(const cEntity* libChild) override;
    void chkTup(float& dt);
    void math_status(float& dt);
    void setEnemyStatus(int newStatus);

    int variant = 0;
    bool prepared = false;
    int status = BorovWait;
    float statusTimer = 0.f;
    float fireTimer = 0.f;
    int life = 0;
    int direction = 1;
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
    void statusStep(float dt);
    void spitFan();
    void takeHit(cGamePhisicObj* hitter);
};
