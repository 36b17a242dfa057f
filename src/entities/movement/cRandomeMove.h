/*
 * Exposes a wandering movement through the cIdolMove interface: the getters hand out the inherited
 * rotation, velocity and position, and detectCollisenWall drops the current target by calling
 * newTarget.
 */
#pragma once
// Wanders towards randomly chosen points, alternating between a normal and a fast speed.
#include "entities/movement/cIdolMove.h"

class cRandomeMove : public cIdolMove {
public:
    void updatePos(b2Vec2 pos, float angle) override;
    void updateMove(float dt) override;
    void detectCollisenWall() override { newTarget(); }
    bool get_rotate_mode() override { return rotateMode; }
    float get_AngularVelocity() override { return angularVelocity; }
    b2Vec2 get_LinearVelocity() override { return linearVelocity; }
    float get_Angle() override { return angle; }
    bool get_change_position() override { return positionChangeMode; }
    b2Vec2 get_position() override { return position; }
    int loadXML(cXmlNode* element) override;

    // Refers to the member itself, so the value changes with the next target and the reference
    // must not outlive this object.
    const b2Vec2& getTarget() const { return target; }
    float getTimer() const { return timer; }
    bool isFast() const { return fast; }

private:
    void newTarget();

    b2Vec2 target{0.f, 0.f};
    float stepX = 1.f, stepY = 1.f;
    float speedNormal = 0.f, speedFast = 0.f;
    bool fast = false;
    float timeOutMove = 0.f;
};
