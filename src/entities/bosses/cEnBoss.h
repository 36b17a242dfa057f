#pragma once
// The rolling boss: rolls between its turning marks (links 1234 and 5678) and jumps; the skull
// it rolls into dies. Tired after its patrol it stands for a while and can be hurt then, by a
// stomp on its top or a bone; hurt, it shakes off the blow and rolls on.
//
// Fixture ids: its body is hittable everywhere. Clip steps "green_move", "green_ustal" and
// "green_damage"; sounds "boss_music", "hit", "horn", "fall".
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnBossStatuse : int {
    BossWait = 0,
    BossTired = 1,
    BossRollRight = 2,
    BossRollLeft = 3,
    BossHurt = 6,
    BossFallOut = 7,
    BossGone = 8,
};

class cEnBoss : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 2;
    static constexpr float kSpeed = 200.f;
    static constexpr float kTiredTime = 7.f;
    static constexpr int kTurnLeftLink = 1234;   // rolling right, it turns here
    static constexpr int kTurnRightLink = 5678;  // rolling left, it turns here

    cEnBoss();

    void math_move(float& dt) override;
    void always_math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override {}
    void runAction(int param) override { cIdol::runAction(param); }
    void cancellAction() override { cIdol::cancellAction(); }
    void pre_work() override;
    void fall_detect() override;
    cEntity* newJointChild(const cEntity* libChild) override;
    void chkTup(float& dt);
    void math_status(float& dt);
    void setEnemyStatus(int newStatus);

    int variant = 0;
    bool prepared = false;  // pre_work ran: a placed boss, not a joint child
    int status = BossWait;
    float statusTimer = 0.f;  // the tired time
    float patrolTimer = 0.f;
    float jumpTimer = 0.f;
    int life = 0;
    int direction = 1;  // the way it last rolled: 1 right, 0 left
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
    void roll(float dt);
    void resumeRolling();
    void takeHit(cGamePhisicObj* hitter);
};
