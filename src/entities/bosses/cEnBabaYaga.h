#pragma once
// The vanishing summoner: flies unseen between random points, calling up walkers, golems and
// spiders, then shows itself to cast, and only then can bones hurt it.
//
// Animations "unvisible" and "cast"; sounds "boss_music", "hit", "sh", "hd", "c".
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnBabaYagaStatuse : int {
    BabaYagaWait = 0,
    BabaYagaFly = 2,
    BabaYagaCast = 3,
    BabaYagaFallOut = 7,
    BabaYagaGone = 8,
};

class cEnBabaYaga : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 30;
    static constexpr float kSpeed = 300.f;
    static constexpr float kCastTime = 8.3f;

    cEnBabaYaga();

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
    void set_prozrach(bool transparent);
    void attack(float& dt);

    int variant = 0;
    bool prepared = false;
    int status = BabaYagaWait;
    float statusTimer = 0.f;
    float summonTimer = 0.f;
    int life = 0;
    int direction = 1;
    engine::Vec2 target;  // pixels
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
    void fly(float dt);
};
