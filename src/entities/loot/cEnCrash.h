#pragma once
// Things that break: a vase full of coins, a box the skull smashes, the chest the skull waits
// in at the start of some levels, and a coffin with random contents. Each breaks once and is
// replaced by its pieces (and contents) over the next frames.
#include <string>

#include "entities/cEntity.h"

enum eEnCrashStatuse : int {
    CrashIntact = 0,
    CrashVaseBreaking = 3,
    CrashBoxBreaking = 4,
    CrashBroken = 5,
    CrashGone = 6,
    CrashChestBreaking = 7,
    CrashCoffinBreaking = 8,
};

enum eEnCrashKind : int {
    CrashKindVase = 0,
    CrashKindBox = 1,
    CrashKindChest = 2,
    CrashKindCoffin = 3,
};

class cEnCrash : public cEntity {
public:
    // The link number of the only objects that open the chest.
    static constexpr int kChestKeyLink = 123;
    // How often the own speed is measured (seconds).
    static constexpr float kSpeedSamplePeriod = 0.2f;

    cEnCrash();

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    // Joint children are breakables too, of the parent's kind.
    cEntity* newJointChild(const cEntity* libChild) override;
    virtual void math_status(float& dt);

    // The coffin's random contents, spawned at the body's position: a skeleton, a handful of
    // coins, a bone bonus or a wing bonus.
    void spawnContents();

    eEnCrashStatuse status = CrashIntact;
    int speedThreshold = 500;      // pixels per second
    engine::Vec2 speedSample;      // centre of mass at the last sample, pixels
    engine::Vec2 measuredSpeed;    // pixels per second, whole numbers
    float sampleTime = 0.f;

private:
    bool isHardHit(const cGamePhisicObj* other) const;
    void measureSpeed(float dt);
    void breakVase();
    void breakIntoPieces(const char* prefix, b2Vec2 start, float stepFactor);
    void lookAtSkull();
    // The chest holds the skull captive, or lets it climb out.
    void holdSkull(bool captive);
    // Creates `count` coins at `at` (pixels) whose velocities walk away from `start`.
    void spillCoins(engine::Vec2 at, int count, b2Vec2 start, float stepFactor, bool spin, float w);
};
