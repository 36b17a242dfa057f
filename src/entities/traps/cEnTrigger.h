#pragma once
// An invisible zone the skull (or its flying machine) walks into. kindType 0: fires its link
// the first time; 1: fires it every time the zone is entered again after being left;
// 2: shoots one fireball from kindParam the first time.
#include "entities/cEntity.h"

class cEnTrigger : public cEntity {
public:
    enum eTriggerKind { KindOnce = 0, KindRearming = 1, KindFireball = 2 };

    cEnTrigger();

    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void pre_work() override;
    virtual void action_cancell() {}

    bool fired = false;

private:
    static bool counts(const cGamePhisicObj* other);
};
