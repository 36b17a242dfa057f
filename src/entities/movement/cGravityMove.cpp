/*
 * Stores the body's pose and works out an optional spin, which a wall hit turns round from the
 * next updateMove on.
 */
#include "entities/movement/cGravityMove.h"

#include <memory>

#include "data/cXmlNode.h"

void cGravityMove::updatePos(b2Vec2 pos, float a) {
    position = pos;
    angle = a;
}

void cGravityMove::updateMove(float dt) {
    timer += dt;
    // The spin is scaled by the frame time.
    if (rotateMode) angularVelocity = rotateSpeed * dt;
}

void cGravityMove::detectCollisenWall() { rotateSpeed = -rotateSpeed; }

int cGravityMove::loadXML(cXmlNode* element) {
    timer = 0.f;
    if (!element) return 0;
    std::unique_ptr<cXmlNode> e(element->getElem("GravityMove"));
    // A missing GravityMove section leaves the spin settings as they were.
    if (!e) return 0;
    e->getAtribute(rotateMode, "RotateMode");
    e->getAtribute(rotateSpeed, "RotateSpeed");
    return 0;
}
