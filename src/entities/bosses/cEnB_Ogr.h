#pragma once
// The ogre: walks its patrol between walls firing rockets or throwing swords, sinks slowly to
// the ground and then runs along it with its saw going, and rises back to its height. While
// it sinks or runs, the skull that touches its body dies; flying bones on its body hurt it.
// Its clip shows every status: "ogr_move", "ogr_attack" (sinking, and running right) and
// "ogr_attack_l" (running left).
//
// Fixture ids: 3 and 4 side sensors, 5 bottom sensor, 55 body. Sounds "boss_music", "hit",
// "l", "th", "saw". Two joints: the first one's motor turns faster while it runs.
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnB_OgrStatuse : int {
    OgrWait = 0,
    OgrPatrol = 2,
    OgrSink = 3,
    OgrRise = 4,
    OgrRun = 5,
    OgrFallOut = 7,
    OgrGone = 8,
};

class cEnB_Ogr : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 30;
    static constexpr float kSinkTime = 2.f;
    static constexpr float kFirstAttack = 3.f;
    static constexpr float kRocketPause = 3.f;  // after a rocket
    static constexpr float kSwordPause = 2.f;   // after a sword
    static constexpr float kNewKindPause = 5.f; // after the attack kind changed
    static constexpr int kRocketSpeed = 350;

    cEnB_Ogr();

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
    void Attack(float& dt);

    int variant = 0;
    bool prepared = false;
    int status = OgrWait;
    float statusTimer = 0.f;
    float attackTimer = 0.f;
    float attackKindTimer = 0.f;
    int attackKind = 0;  // 0 a sword, 1 a rocket
    int life = 0;
    int direction = 1;
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
    // The clip step of its run the way it goes.
    const char* runStep() const { return direction == 1 ? "ogr_attack" : "ogr_attack_l"; }
};
