#include "cBoard.h"

#include "engine/Director.h"

sBoardHost cBoard::host_;

cBoard::cBoard() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    halfWidth = static_cast<int>(visible.width) / 2;
    halfHeight = static_cast<int>(visible.height) / 2;
    zoomScales[0] = zoomScales[1] = 1.f;
    physicsStep = 1.f / 60.f;
    viewRect = engine::Rect(0.f, 0.f, visible.width, visible.height);
}

cBoard::~cBoard() {
    delete world;
    world = nullptr;
}

void cBoard::initScene() {
    if (world) return;
    world = new b2World(b2Vec2(0.f, -20.f));
    world->SetAllowSleeping(true);
    world->SetContactListener(this);
    world->SetAutoClearForces(true);
}

int cBoard::stepPhysics(float dt) {
    int steps = 0;
    physicsAccumulator += dt;
    while (physicsAccumulator > physicsStep) {
        if (world) world->Step(physicsStep, 6, 2);
        physicsAccumulator -= physicsStep;
        ++steps;
    }
    return steps;
}
