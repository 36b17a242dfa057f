#pragma once
// The flying fire-spitter: flies between random points around its place and spits fireballs
// at the skull. Bones hurt it while it flies; after a few of them it spins, dropping swords.
//
// Picture frames: 0 flying, 1 about to spit. Sounds "boss_music", "hit", "f", "t".
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnBossTwoStatuse : int {
    BossTwoWait = 0,
    BossTwoFly = 2,
    BossTwoAim = 3,
    BossTwoSpin = 4,
    BossTwoFallOut = 7,
    BossTwoGone = 8,
};

class cEnBossTwo : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 12;
    static constexpr float kSpeed = 200.f;
    static constexpr float kAimTime = 0.3f;
    static constexpr float kSpinTime = 8.f;
    static constexpr float kFirstDrop = 3.f;

    cEnBossTwo();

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
    void setNextPos();

    int variant = 0;
    bool prepared = false;
    int status = BossTwoWait;
    float statusTimer = 0.f;  // the aim and the fall-out
    float patrolTimer = 0.f;
    float spinTimer = 0.f;
    float dropTimer = 0.f;
    int life = 0;
    int hitCounter = 0;
    int direction = 1;
    engine::Vec2 target;  // pixels
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
    void fly(float dt);
    void spin(float dt);
};
