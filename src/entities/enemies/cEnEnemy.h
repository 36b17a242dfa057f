#pragma once
// The walker: patrols its platform and kills the skull that walks into its front. It is
// stomped or shot dead, but not during its first 0.9 s. A sleeping walker (kind 1) wakes when
// the skull comes within 500 pixels, frightening it, and walks towards it.
//
// Fixture ids: those of every patroller, plus 8 and 9 its deadly fronts left and right.
#include "entities/enemies/cEnPatrol.h"

enum eEnEnemyStatuse : int {
    EnemyWait = 0,
    EnemyWakeUp = 1,
    EnemyMoveLeft = 3,
    EnemyMoveRight = 4,
    EnemyDie = 11,
    EnemyInert = 12,
    EnemyTurnRight = 13,
    EnemyTurnLeft = 14,
};

class cEnEnemy : public cEnPatrol {
public:
    static constexpr int kContactEntries = 10;
    static constexpr float kWalkSpeed = 450.f;
    static constexpr float kWakeDistance = 500.f;
    static constexpr float kInvulnerableTime = 0.9f;
    enum : int { FixFrontLeft = 8, FixFrontRight = 9 };

    cEnEnemy();

    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    cEntity* newJointChild(const cEntity* libChild) override;
    void chkTup(float& dt) override;
    void math_status(float& dt) override;
    void setEnemyStatus(int newStatus) override;

    float invulnerableTimer = 0.f;

protected:
    void statusStep(float dt) override;
    int dyingStatus() const override { return EnemyDie; }
    int removedStatus() const override { return EnemyInert; }

private:
    void die();
    bool dyingOrInert() const { return status == EnemyDie || status == EnemyInert; }
};
