/*
 * Heads for random targets at speedNormal or speedFast. updateMove picks a new target when
 * timeOutMove runs out or the target has been passed in x, and newTarget restarts the timer and
 * stores the direction of approach for that test.
 */
#include "entities/movement/cRandomeMove.h"

#include <memory>

#include "data/cXmlNode.h"
#include "engine/Random.h"

void cRandomeMove::updatePos(b2Vec2 pos, float a) {
    position = pos;
    angle = a;
}

void cRandomeMove::newTarget() {
    // For non-negative draws x lies between 50 and 299, and y between 50 and 449.
    target.x = float(engine::Random::randInt() % 250 + 50);
    target.y = float(engine::Random::randInt() % 400 + 50);
    stepX = position.x > target.x ? -1.f : 1.f;
    stepY = position.y > target.y ? -1.f : 1.f;
    // The values 51 to 99 toggle the speed, so it changes in about 49 of 100 picks.
    if (engine::Random::randInt() % 100 > 50) fast = !fast;
    timer = 0.f;
}

void cRandomeMove::updateMove(float dt) {
    timer += dt;
    if (rotateMode) angularVelocity = rotateSpeed * dt;
    if (timer > timeOutMove) {
        newTarget();
        // The previous velocity stays in force for this frame.
        return;
    }
    linearVelocity = unitTowards(position, target);
    linearVelocity *= fast ? speedFast : speedNormal;
    bool passed = (stepX > 0.f && position.x > target.x) || (stepX < 0.f && position.x < target.x);
    if (passed) newTarget();
}

int cRandomeMove::loadXML(cXmlNode* element) {
    timer = 0.f;
    if (!element) return 0;
    std::unique_ptr<cXmlNode> e(element->getElem("RandomeMove"));
    if (!e) return 0;
    e->getAtribute(positionChangeMode, "PositionChangeMode");
    e->getAtribute(rotateMode, "RotateMode");
    e->getAtribute(rotateSpeed, "RotateSpeed");
    e->getAtribute(speedNormal, "SpeedNormal");
    e->getAtribute(speedFast, "SpeedFast");
    e->getAtribute(timeOutMove, "TimeOutMove");
    return 0;
}
