#pragma once
// One contact reported by the world step, queued and dispatched after the step.
#include <box2d/box2d.h>

class cGamePhisicObj;

struct sPhisicsContact {
    b2Vec2 normal{0.f, 0.f};                  // world normal, from A towards B
    b2Vec2 points[2] = {{0.f, 0.f}, {0.f, 0.f}};  // world contact points, metres
    float separations[2] = {0.f, 0.f};
    cGamePhisicObj* A = nullptr;              // tag of fixture A
    cGamePhisicObj* B = nullptr;              // tag of fixture B
    float tangentSpeed = 0.f;                 // begin contacts only
};
