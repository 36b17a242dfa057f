#pragma once
// What the walker, the golem and the spider have in common: they patrol a platform, turn at
// its edges, at walls and when they are stuck, sleep until the skull comes near, are stomped
// on the head or shot by a thrown bone, and fall out of the level when they die.
//
// Fixture ids of their descriptions: 2 head (stomp zone), 3 and 4 wall sensors left and
// right, 6 and 7 ground sensors left and right (their contacts are counted); each kind adds
// its deadly fronts.
#include <vector>

#include "entities/cEntity.h"

class cEnBullet;

class cEnPatrol : public cEntity {
public:
    // Statuses the three kinds share.
    enum : int {
        PatrolWait = 0,
        PatrolWakeUp = 1,
        PatrolMoveLeft = 3,
        PatrolMoveRight = 4,
        PatrolTurnRight = 13,  // turning, then walking right
        PatrolTurnLeft = 14,   // turning, then walking left
    };
    enum : int { FixHead = 2, FixWallLeft = 3, FixWallRight = 4, FixGroundLeft = 6, FixGroundRight = 7 };

    static constexpr float kTurnTime = 0.2f;
    static constexpr float kStuckTime = 1.0f;
    static constexpr float kStuckDistance = 20.f;  // pixels
    static constexpr float kDeathTime = 10.f;

    void math_move(float& dt) override;
    // Off screen only the death time runs, so that a dying enemy that has fallen out of
    // sight is still removed.
    void always_math_move(float& dt) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;

    // The stuck check: a kind that has kept its status for more than a second without its
    // picture moving 20 pixels turns round.
    virtual void chkTup(float& dt);
    virtual void math_status(float& dt);
    virtual void setEnemyStatus(int newStatus) = 0;

    int status = PatrolWait;
    bool facingRight = false;
    float hitTimer = 0.f;
    float turnTimer = 0.f;
    int stuckStatus = -1;
    engine::Vec2 stuckSample;
    float stuckTime = 0.f;
    std::vector<int> contacts;

protected:
    // The kind's own step of the status machine (dt already clamped).
    virtual void statusStep(float dt) = 0;
    virtual bool movingLeft() const { return status == PatrolMoveLeft; }
    virtual bool movingRight() const { return status == PatrolMoveRight; }

    void resetContacts(int entries);
    // Counts ground contacts up (begin) or down (end).
    void countGround(cGamePhisicObj* mine, int delta);
    int groundCount(int id);
    // A wall sensor touching anything but the skull turns a kind walking that way.
    void turnAtWall(cGamePhisicObj* other, cGamePhisicObj* mine);
    // Entering status 13 or 14.
    void startTurn(int turnStatus);
    void turnStep(float dt);
    // Stops the horizontal motion (a kind standing still: turning, stunned, spitting).
    void stopWalking();
    // Walks left or right at k × dt; turns when the ground ahead is missing.
    void walkStep(float k, float dt);
    // The skull is within `distance` pixels of the body's centre of mass.
    bool skullWithin(float distance) const;
    // Wakes up walking towards the skull.
    void wakeTowardsSkull();
    // Enters the dying status: the body falls out of the level for 10 s.
    void startDying(int dyingStatus);
    // Counts the death time down; when it is over the entity is queued for deletion.
    void dyingStep(float dt, int removedStatus);
    // The kind's dying status and the status it has once removed.
    virtual int dyingStatus() const = 0;
    virtual int removedStatus() const = 0;
    // Restarts the clip on a step with a speed factor and an offset.
    void playClip(const char* step, float speed, engine::Vec2 offset);
    bool clipStopped() const;
    bool pictureAnimationStopped() const;

    // A thrown bone in flight, or null.
    static cEnBullet* flyingPlayerBullet(cGamePhisicObj* other);
    // Explosion at the contact's first point and the "hit" sound.
    void hitAt(const sPhisicsContact& contact);
    void hitAtPicture(cGamePhisicObj* other);
};
