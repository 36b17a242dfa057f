#pragma once
// The spider: patrols and charges when the skull is ahead of it on its level (within 1000
// pixels across and 100 up or down); while charging its front kills. A stomp or a thrown
// bone kills it. A sleeping spider (kind 1) wakes when the skull comes within 400 pixels.
//
// Fixture ids: those of every patroller, plus 5 and 8 its deadly fronts while charging left
// and right.
#include "entities/enemies/cEnPatrol.h"

enum eEnSpStatuse : int {
    SpiderWait = 0,
    SpiderWakeUp = 1,
    SpiderMoveLeft = 3,
    SpiderMoveRight = 4,
    SpiderHurt = 11,
    SpiderDie = 12,
    SpiderTurnRight = 13,
    SpiderTurnLeft = 14,
    SpiderChargeRight = 15,
    SpiderChargeLeft = 16,
    SpiderRemoved = 17,
};

class cEnSpider : public cEnPatrol {
public:
    static constexpr int kContactEntries = 9;
    static constexpr float kWalkSpeed = 270.f;
    static constexpr float kChargeSpeed = 870.f;
    static constexpr float kWakeDistance = 400.f;
    static constexpr float kSightAcross = 1000.f;
    static constexpr float kSightUpDown = 100.f;
    static constexpr float kHurtTime = 10.f;
    // A hurt spider dies of the skull on its head once its timer has fallen below this.
    static constexpr float kHurtKillAfter = 9.f;
    enum : int { FixChargeLeft = 5, FixChargeRight = 8 };

    cEnSpider();

    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    cEntity* newJointChild(const cEntity* libChild) override;
    void chkTup(float& dt) override;
    void math_status(float& dt) override;
    void setEnemyStatus(int newStatus) override;

protected:
    void statusStep(float dt) override;
    int dyingStatus() const override { return SpiderDie; }
    int removedStatus() const override { return SpiderRemoved; }
    bool movingLeft() const override { return status == SpiderMoveLeft || status == SpiderChargeLeft; }
    bool movingRight() const override { return status == SpiderMoveRight || status == SpiderChargeRight; }

private:
    void walkAndWatch(float dt);
    void chargeStep(float dt);
    bool dying() const { return status == SpiderDie || status == SpiderRemoved; }
    void kill(const sPhisicsContact& contact);
};
