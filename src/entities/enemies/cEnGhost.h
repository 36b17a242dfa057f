#pragma once
// The ghost: flies at the skull and past it a few times (one to five passes), then dives at
// it. While it attacks its body kills the skull and its weak spot kills the ghost. A pass
// counts when the ghost comes within 600 pixels after aiming; past 1500 pixels it aims again.
//
// Fixture ids: 1 the deadly body, 2 the weak spot (both only while attacking).
#include <vector>

#include "entities/cEntity.h"

enum eEnGhostStatuse : int {
    GhostInert = 0,
    GhostCruise = 1,
    GhostAim = 2,
    GhostAttack = 3,
    GhostDie = 4,
    GhostRemoved = 5,
};

class cEnGhost : public cEntity {
public:
    static constexpr int kContactEntries = 8;
    static constexpr float kCruiseSpeed = 370.f;
    static constexpr float kAttackSpeed = 670.f;
    static constexpr float kLoseDistance = 1500.f;
    static constexpr float kPassDistance = 600.f;
    static constexpr float kReaimDistance = 700.f;
    enum : int { FixBody = 1, FixWeakSpot = 2 };

    cEnGhost();

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    cEntity* newJointChild(const cEntity* libChild) override;
    virtual void math_status(float& dt);
    void setEnemyStatus(int newStatus);

    int status = GhostInert;
    b2Vec2 direction{0.f, 0.f};
    bool facingRight = false;
    int passesLeft = 0;
    bool passCounted = false;
    std::vector<int> contacts;

private:
    void aim();
    void fly(float speed, float dt);
    float distanceToSkull() const;
    void showMirrored(const char* name);
};
