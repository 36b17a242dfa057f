#pragma once
// A spring board that launches what stands on it. Its own fixture 5 marks where the plate
// sits when it is pushed down; while the plate's fixture 202 is inside it and the plate is
// pressed against the base, the plate's slider pushes with full force.
#include "entities/cEntity.h"

class cEnJumper : public cEntity {
public:
    static constexpr int kZoneFixtureId = 5;
    static constexpr int kPlateFixtureId = 202;
    // The slider's force at rest and while launching (newtons), and how close the plate
    // must come to the base to count as pressed (metres).
    static constexpr float kRestForce = 1000.f;
    static constexpr float kLaunchForce = 10000000.f;
    static constexpr float kPressedDistance = 0.1f;

    cEnJumper();

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void pre_work() override;
    virtual void action_cancell() {}

    bool compressed = false;

private:
    static bool isPlateInZone(const cGamePhisicObj* other, const cGamePhisicObj* mine);
    b2PrismaticJoint* slider() const;
};
