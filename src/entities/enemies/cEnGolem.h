#pragma once
// The golem: patrols like the walker and spits a fireball at the skull when it sees it ahead
// on its own level (within 2000 pixels across and 100 up or down), at most every 10 s. It
// never kills by touch. A first stomp stuns it for 10 s; a second one, at least 0.5 s later,
// kills it; a thrown bone kills it at once.
#include "entities/enemies/cEnPatrol.h"

enum eEnGlStatus : int {
    GolemWait = 0,
    GolemWakeUp = 1,
    GolemMoveLeft = 3,
    GolemMoveRight = 4,
    GolemStun = 11,
    GolemDie = 12,
    GolemTurnRight = 13,
    GolemTurnLeft = 14,
    GolemFire = 15,
    GolemFired = 16,  // recovering from a shot
    GolemRemoved = 17,
};

class cEnGolem : public cEnPatrol {
public:
    static constexpr int kContactEntries = 9;
    static constexpr float kWalkSpeed = 270.f;
    static constexpr float kWakeDistance = 400.f;
    static constexpr float kStunTime = 10.f;
    // A stunned golem can be killed once its stun timer has fallen below this.
    static constexpr float kSecondStompAfter = 9.5f;
    static constexpr float kFireTime = 1.0f;
    static constexpr float kFireCooldown = 10.f;
    static constexpr float kSightAcross = 2000.f;
    static constexpr float kSightUpDown = 100.f;
    static constexpr int kFireballSpeed = 920;

    cEnGolem();

    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    cEntity* newJointChild(const cEntity* libChild) override;
    void chkTup(float& dt) override;
    void math_status(float& dt) override;
    void setEnemyStatus(int newStatus) override;

    float fireCooldown = 0.f;
    float fireTimer = 0.f;

protected:
    void statusStep(float dt) override;
    int dyingStatus() const override { return GolemDie; }
    int removedStatus() const override { return GolemRemoved; }

private:
    void walkAndWatch(float dt);
    bool seesSkull() const;
    void fire();
    bool dying() const { return status == GolemDie || status == GolemRemoved; }
};
