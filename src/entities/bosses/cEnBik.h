#pragma once
// The charging bull: charges from wall to wall, drops to the ground crushing what is under
// it, rises back to its height and, after a few hops, stands tired; only then can it be hurt,
// by a stomp on its back or a bone. At half its life it flies into a rage for good.
//
// Fixture ids: 3 and 4 side sensors (left, right), 5 bottom, 55 hittable body. Animations
// "st_left", "st_right", "ustal_left", "ustal_right"; sub-picture 1 its eye, 5 its rage.
// Sounds "boss_music", "hit", "horn", "fall".
#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"

enum eEnBikStatuse : int {
    BikWait = 0,
    BikTired = 1,
    BikCharge = 2,
    BikDrop = 3,
    BikRise = 4,
    BikFallOut = 7,
    BikGone = 8,
};

class cEnBik : public cEntity {
public:
    static constexpr bool kMainBody = false;
    static constexpr int kLife = 30;
    static constexpr float kSpeed = 700.f;
    static constexpr int kRageLife = 14;
    static constexpr float kRage = 1.7f;
    static constexpr float kDropTime = 1.3f;
    static constexpr float kTiredTime = 7.f;
    static constexpr float kEyeRadius = 29.f;
    enum : int { FixLeft = 3, FixRight = 4, FixBottom = 5, FixBody = 55 };

    cEnBik();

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

    int variant = 0;
    bool prepared = false;
    int status = BikWait;
    float statusTimer = 0.f;
    int life = 0;
    int direction = 0;
    int hops = 0;
    bool enraged = false;
    bool dressed = false;  // the pictures of the first frame are set
    sBossStuck stuckMemory;

private:
    bool acting() const { return variant == 0 && prepared; }
    void rise();
    void statusStep(float dt);
    void standAnimation();
    void pose(const char* name);
    void showRage();
    void takeHit(cGamePhisicObj* hitter);
};
