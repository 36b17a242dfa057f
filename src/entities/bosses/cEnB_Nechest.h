#pragma once
// The vanishing boss: walks its patrol between walls, seen and solid for a while, then
// unseen, passing through everything and faster; it fires rockets and throws swords all the
// while. Its deadly part kills the skull that touches it; a stomp on top or a flying bone on
// its body hurts it.
//
// Fixture ids: 3 and 4 side sensors, 55 hittable body, 33 deadly part. Sounds "boss_music",
// "hit", "l", "th".
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnB_NechestStatuse : int {
    NechestWait = 0,
    NechestSeen = 2,
    NechestUnseen = 5,
    NechestFallOut = 7,
    NechestGone = 8,
};

class cEnB_Nechest : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 15;
    static constexpr float kFirstAttack = 3.f;

    cEnB_Nechest();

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
    void set_prozrach(bool transparent);
    void Attack(float& dt);

    int variant = 0;
    bool prepared = false;
    int status = NechestWait;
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
