#pragma once
// The gunner: walks its patrol between walls for good, firing homing rockets at the skull,
// faster once it is down to less than ten. Its deadly part kills the skull that touches it;
// flying bones on its body hurt it.
//
// Fixture ids: 3 and 4 side sensors, 55 hittable body, 33 deadly part. Sounds "boss_music",
// "hit", "l".
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnB_ManStatuse : int {
    ManWait = 0,
    ManPatrol = 2,
    ManFallOut = 7,
    ManGone = 8,
};

class cEnB_Man : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 15;
    static constexpr int kAngryLife = 10;  // below it, it fires every 2 s

    cEnB_Man();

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
    int status = ManWait;
    float statusTimer = 0.f;
    float fireTimer = 0.f;
    int life = 0;
    int direction = 1;
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
};
