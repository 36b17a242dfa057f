#pragma once
// One flying piece of a broken fly: it drifts, spins down and fades out.
#include "engine/Types.h"

class cPicture;

struct sExplosionParts {
    cPicture* picture = nullptr;  // a child of the object layer
    engine::Vec2 position;        // pixels
    float rotation = 0.f;         // initial rotation, degrees
    engine::Vec2 velocity;        // direction of flight; moves 600 px/s along it
    float spin = 0.f;             // degrees per second, decreasing
    int spinDirection = 1;        // -1 or 1
    bool moves = false, rotates = false, fades = false;
    float fadeTime = 0.f;         // seconds to fade out
    float startTime = 0.f;        // board status time at creation
};
