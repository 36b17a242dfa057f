#pragma once
// The witch: patrols between walls at her height while she attacks (rockets, thrown swords,
// walkers and golems called up, fireballs), drops to the ground crushing what is under her,
// dashes along it when she drops too long, and rises back. Only flying bones hurt her.
//
// Fixture ids: 3 and 4 side sensors (left, right), 5 bottom, 55 hittable body. Her first
// joint is driven as a motor when she has exactly two. Sounds "boss_music", "hit", "fall",
// "l", "th", "c", "f".
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnB_VedmaStatuse : int {
    VedmaWait = 0,
    VedmaPatrol = 2,
    VedmaDrop = 3,
    VedmaRise = 4,
    VedmaDash = 5,
    VedmaFallOut = 7,
    VedmaGone = 8,
};

class cEnB_Vedma : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 25;
    static constexpr float kFirstKindTime = 5.f;

    cEnB_Vedma();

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
    void set_gravity(bool on);
    void Attack(float& dt);

    int variant = 0;
    bool prepared = false;
    int status = VedmaWait;
    float statusTimer = 0.f;
    int life = 0;
    int direction = 1;
    int attackKind = 0;
    float attackTimer = 0.f;
    float attackKindTimer = 0.f;
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
};
