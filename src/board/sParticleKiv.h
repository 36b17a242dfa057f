#pragma once
// One small particle of the board (the landing puff): a picture that moves along a direction
// bent by gravity, or along key offsets, while its alpha, scale and rotation follow key frames.
#include <vector>

#include "engine/Types.h"

class cPicture;

// A key frame; `time` is a fraction of the particle's lifetime.
struct sParticleKeys {
    float alpha = 0.f;
    engine::Vec2 scale{1.f, 1.f};
    float rotation = 0.f;
    engine::Vec2 offset;
    float time = 0.f;
};

struct sParticleKiv {
    float acceleration = 0.f;  // how strongly gravity bends the direction
    float speed = 0.f;         // pixels per second along the direction
    float lifetime = 0.f;      // seconds
    engine::Vec2 startOffset;
    engine::Vec2 direction;    // unit direction of motion
    float time = 0.f;          // seconds lived
    float alpha = 0.f;
    engine::Vec2 scale{1.f, 1.f};
    float rotation = 0.f;
    engine::Vec2 gravity;
    engine::Vec2 offset;       // current offset from the origin
    float floor = 0.f;         // lowest offset y while clamping
    engine::Vec2 origin;       // in the object layer
    bool fade = false;
    bool accelerate = false;
    bool clamp = false;
    int mode = 1;              // 1 along the direction, 2 offsets from the keys
    cPicture* picture = nullptr;  // not owned: a child of the object layer
    std::vector<sParticleKeys> keys;

    // Advances the particle by dt: time, the interpolated key values and the offset.
    void math(float dt);
    // Puts the picture's sprite where the particle is, as it looks now.
    void draw() const;
};
