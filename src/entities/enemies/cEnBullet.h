#pragma once
// A bullet: a shot fired at the skull (straight, along a direction, or homing), the bone the
// skull throws at enemies and bosses, and the floating bone and wing bonuses it collects.
// The variant is the kind type (see eEnBulletKind).
#include <vector>

#include "entities/cEntity.h"

enum eEnBulletStatuse : int {
    BulletCreate = 0,    // resting, collectable
    BulletMove = 1,      // flying horizontally
    BulletExplosen = 2,  // exploding
    BulletDie = 11,
    BulletRemoved = 12,
    BulletMoveDir = 13,  // flying along its direction
    BulletHoming = 14,
};

enum eEnBulletKind : int {
    BulletKindShot = 0,
    BulletKindBone = 2,
    BulletKindBoneBonus = 3,
    BulletKindShotDir = 4,
    BulletKindRocket = 5,
    BulletKindWingsBonus = 6,
};

class cEnBullet : public cEntity {
public:
    // The number of contact entries: one per fixture id 0..7.
    static constexpr int kContactEntries = 8;
    // How fast a homing rocket turns (radians per second).
    static constexpr float kHomingTurnRate = 1.5f;
    // A thrown bone comes to rest this long after it first lands (seconds).
    static constexpr float kLandedRest = 0.5f;
    // A bullet in flight this far outside the level's world (pixels) has missed for good.
    static constexpr float kWorldMargin = 2048.f;

    cEnBullet();

    void math_move(float& dt) override;
    void always_math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    // Joint children are bullets too, of the parent's kind.
    cEntity* newJointChild(const cEntity* libChild) override;
    virtual void math_status(float& dt);

    // Enters a status with its animation (and the explosion's timer and sound).
    void setEnemyStatus(int newStatus);
    // The sound of a shot that did not come off.
    void fail_fire();

    int status = BulletCreate;
    int facingRight = 0;
    float explosionTimer = 0.f;
    b2Vec2 direction{0.f, 0.f};
    bool spin = false;
    int speed = 0;  // velocity = speed × dt (metres per second)
    bool landed = false;
    float phase = 0.5f;
    std::vector<int> contacts;

private:
    void variantMotion(float dt);
    // Removes a flying bullet that has left the level's world; true when it did.
    bool leftTheWorld();
    void flyHorizontally(float dt);
    void flyAlongDirection(float dt);
    void home(float dt);
    void showMirrored(const char* name);
    void hitByShot(cGamePhisicObj* other);
    void contactOfBone(cGamePhisicObj* other, cGamePhisicObj* mine);
    void contactOfBonus(cGamePhisicObj* other);
    bool isOver() const { return status == BulletDie || status == BulletRemoved; }
};
