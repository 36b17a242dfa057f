/*
 * Steers a body from point to point. loadXML fills the list and start aims from the first point at
 * the second; after that updatePos takes in the body's position, and updateMove sets the velocity
 * towards the target and calls nextPoint on arrival. Each change of target has to go through
 * aimAtTarget, because the overshoot test relies on the signs stored there.
 */
#include "entities/movement/cPathMove.h"

#include <memory>

#include "core/Units.h"
#include "data/cXmlNode.h"

namespace {
constexpr float kArrivalDistance = 0.15f;
}  // namespace

void cPathMove::updatePos(b2Vec2 pos, float a) {
    if (positionChangeMode) return;
    position = pos;
    angle = a;
}

void cPathMove::aimAtTarget() {
    direction = unitTowards(position, target);
    stepX = position.x > target.x ? -1.f : 1.f;
    stepY = position.y > target.y ? -1.f : 1.f;
}

void cPathMove::start() {
    if (points.empty()) return;
    position = points[0];
    pointIndex = points.size() > 1 ? 1 : 0;
    target = points[size_t(pointIndex)];
    aimAtTarget();
}

void cPathMove::nextPoint() {
    if (points.empty()) return;
    const int last = int(points.size()) - 1;
    switch (directionType) {
    case MoveDirLoop:
        pointIndex = pointIndex + 1 > last ? 0 : pointIndex + 1;
        break;
    case MoveDirForward:
        // With three points, a step past index 2 falls back to 2 and ends the run.
        if (++pointIndex > last) {
            pointIndex = last;
            directionType = MoveDirStop;
        }
        break;
    case MoveDirBackward:
        if (pointIndex <= 0) {
            pointIndex = 0;
            directionType = MoveDirStop;
        } else {
            --pointIndex;
        }
        break;
    case MoveDirStop:
        break;
    }
    if (pointIndex < 0 || pointIndex > last) pointIndex = 0;
    target = points[size_t(pointIndex)];
    aimAtTarget();
    timer = 0.f;
}

void cPathMove::updateMove(float dt) {
    // A zero step while frozen halts the timer and makes the velocity and any spin zero.
    const float e = frozen ? 0.f : dt;
    timer += e;
    if (rotateMode) angularVelocity = e * rotateSpeed;

    direction = unitTowards(position, target);
    linearVelocity = speedNormal * e * direction;

    // A body that overshot the target on an axis is put back on the target's coordinate so
    // that the arrival test below still sees it.
    if ((stepX > 0.f && position.x >= target.x) || (stepX < 0.f && position.x <= target.x)) position.x = target.x;
    if ((stepY > 0.f && position.y >= target.y) || (stepY < 0.f && position.y <= target.y)) position.y = target.y;

    // On arrival the velocity still points at the old target; the next call turns it.
    if ((target - position).Length() < kArrivalDistance) nextPoint();
    if (directionType == MoveDirStop) linearVelocity.SetZero();
}

void cPathMove::setTypeDirectionMove(eIdolMoveDirectionType type) {
    if (type == directionType) return;
    directionType = type;
    nextPoint();
    // nextPoint may have set MoveDirStop at an end of the list, so the requested type is put back.
    // Going from a stop at index 2 to MoveDirBackward aims at index 1 at once.
    directionType = type;
}

void cPathMove::correct_pos(b2Vec2 offsetPixels) {
    for (b2Vec2& p : points) p += units::kMeterPerPixel * offsetPixels;
    start();
}

int cPathMove::loadXML(cXmlNode* element) {
    timer = 0.f;
    if (!element) return 0;
    std::unique_ptr<cXmlNode> e(element->getElem("PathMove"));
    if (!e) return 0;
    e->getAtribute(positionChangeMode, "PositionChangeMode");
    e->getAtribute(rotateMode, "RotateMode");
    e->getAtribute(rotateSpeed, "RotateSpeed");
    e->getAtribute(speedNormal, "SpeedNormal");
    e->getAtribute(speedFast, "SpeedFast");
    e->getAtribute(timeOutMove, "TimeOutMove");
    points.clear();
    for (pugi::xml_node p : e->getXmlNode().child("Path").children()) {
        // Comments and text between the point elements are nodes too and must not become points.
        if (p.type() != pugi::node_element) continue;
        cXmlNode pointNode(p);
        engine::Vec2 v;
        pointNode.getAtribute(v, "Pos");
        points.emplace_back(v.x * units::kMeterPerPixel, v.y * units::kMeterPerPixel);
    }
    start();
    return 0;
}
