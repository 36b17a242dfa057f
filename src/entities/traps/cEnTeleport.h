#pragma once
// A teleport pad, chosen by its link id: 666 is a level exit, 776 sends the skull to
// kindParam, any other number makes it a remote switch (it fires kindParam.y when
// kindParam.x is 1, else its own link). Another switch firing its link calls the skull to
// the pad. A pad that has acted is busy for one second.
#include "entities/cEntity.h"

class cEnTeleport : public cEntity {
public:
    static constexpr int kExitLink = 666;
    static constexpr int kTeleportLink = 776;
    static constexpr int kPadFixture = 15;
    static constexpr float kBusyTime = 1.0f;

    cEnTeleport();

    void math_move(float& dt) override;
    void always_math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void pre_work() override;
    void fall_detect() override;
    virtual void action_cancell() {}

    bool busy = false;
    float busyTimer = 0.f;
    int useCounter = 0;

private:
    void countBusy(float dt);
    void setBusy();
    void hideMarkers();
};
