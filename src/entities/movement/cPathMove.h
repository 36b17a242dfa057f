/*
 * Keeps the route, the current target and the way through the points for a controller that is
 * given the body's position before updateMove and has its answers read afterwards.
 */
#pragma once
// Follows a list of points (metres): cyclically, or once forwards or backwards; can be frozen.
#include <vector>

#include "entities/movement/cIdolMove.h"

class cPathMove : public cIdolMove {
public:
    void updatePos(b2Vec2 pos, float angle) override;
    void updateMove(float dt) override;
    // A wall counts as an arrival, so the body heads for the next point instead of pushing on.
    void detectCollisenWall() override { nextPoint(); }
    bool get_rotate_mode() override { return rotateMode; }
    float get_AngularVelocity() override { return angularVelocity; }
    b2Vec2 get_LinearVelocity() override { return linearVelocity; }
    float get_Angle() override { return angle; }
    bool get_change_position() override { return positionChangeMode; }
    b2Vec2 get_position() override { return position; }
    int loadXML(cXmlNode* element) override;
    void correct_pos(b2Vec2 offsetPixels) override;
    // Takes effect in the next updateMove; until then the old velocity is still answered.
    void freeze(bool on) override { frozen = on; }
    void setTypeDirectionMove(eIdolMoveDirectionType type) override;

    eIdolMoveDirectionType getDirectionType() const { return directionType; }
    int getPointIndex() const { return pointIndex; }
    const b2Vec2& getTarget() const { return target; }
    const std::vector<b2Vec2>& getPoints() const { return points; }
    float getTimer() const { return timer; }
    bool isFrozen() const { return frozen; }

private:
    void start();
    void nextPoint();
    void aimAtTarget();

    eIdolMoveDirectionType directionType = MoveDirLoop;
    b2Vec2 target{0.f, 0.f};
    // Direction of approach on each axis, 1 or -1: with stepX at 1 the target counts as passed
    // once position.x reaches target.x.
    float stepX = 1.f, stepY = 1.f;
    int pointIndex = 0;
    std::vector<b2Vec2> points;
    b2Vec2 direction{0.f, 0.f};
    float speedNormal = 0.f, speedFast = 0.f;
    bool fast = false;
    float timeOutMove = 0.f;
    bool frozen = false;
};
