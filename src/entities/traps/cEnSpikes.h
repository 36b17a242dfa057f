#pragma once
// Spikes that kill the skull. kindType 0: fixed spikes, deadly on the fixture with id 1;
// 1: spikes turning on a motorised joint, deadly on every sensor fixture. A fixture with
// id 10 only shows the touched frame. Joint children (spike bars) are spikes of the same
// kind, so every part reacts like the whole.
#include "entities/cEntity.h"

class cEnSpikes : public cEntity {
public:
    enum eSpikesKind { KindStatic = 0, KindTurning = 1 };
    static constexpr int kDeadlyFixture = 1;
    static constexpr int kShowFixture = 10;

    cEnSpikes();

    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void pre_work() override;
    cEntity* newJointChild(const cEntity* libChild) override;
};
