/*
 * Echoes back the position and angle last given to updatePos, and answers with the spin that
 * updateMove last computed.
 */
#pragma once
// Leaves the body to gravity and collisions; only supplies an optional constant spin.
#include "entities/movement/cIdolMove.h"

class cGravityMove : public cIdolMove {
public:
    void updatePos(b2Vec2 pos, float angle) override;
    void updateMove(float dt) override;
    void detectCollisenWall() override;
    bool get_rotate_mode() override { return rotateMode; }
    // Remains 0 until updateMove has run with rotateMode set.
    float get_AngularVelocity() override { return angularVelocity; }
    b2Vec2 get_LinearVelocity() override { return b2Vec2(0.f, 0.f); }
    float get_Angle() override { return angle; }
    b2Vec2 get_position() override { return position; }
    int loadXML(cXmlNode* element) override;

    // Grows with each updateMove and is reset only by loadXML.
    float getTimer() const { return timer; }
    float getRotateSpeed() const { return rotateSpeed; }
};
