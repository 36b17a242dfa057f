#pragma once
// A switch that fires and withdraws a level link. kindType picks the variant:
//  0 latching plate      1 timed plate        2 hold plate        3 cancel plate
//  4 cube plate          5 level exit         6 lift plate        7 lever
//  8 pit stop            9 fireball plate    10 four-position lever  11 cube lever
// The main picture's frame shows the switch: 0 released, 1 pressed (levers of kind 10 use
// one frame per sector).
#include "entities/cEntity.h"

class cEnButton : public cEntity {
public:
    enum eButtonKind {
        KindLatching = 0,
        KindTimed = 1,
        KindHold = 2,
        KindCancel = 3,
        KindCubePlate = 4,
        KindExit = 5,
        KindLift = 6,
        KindLever = 7,
        KindPitStop = 8,
        KindFireballPlate = 9,
        KindLever4 = 10,
        KindCubeLever = 11,
    };

    cEnButton();

    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
    virtual void action_cancell() {}

    bool active = false;
    float releaseTimer = 0.f;
    int leverState = 0;

    // Angular impulse that swings a lever back to its positive side.
    static constexpr float kLeverImpulse = 5000.f;
    // Half a sector of the four-position lever (pi / 4).
    static constexpr float kLeverSector = 0.7853982f;

private:
    bool isPlate() const;
    bool isLever() const;
    // Which bodies press the plate. The same test decides whether a leaving body releases
    // it, so that the count of bodies on the plate stays right.
    bool pressesPlate(const cGamePhisicObj* other) const;
    void pressPlate();
    void releasePlate();
    void stepLever();
    void stepLever4(float a);
    void swingBack();
    void dispenseCube();
    void setFrame(int frame);
};
