#pragma once
// One particle system of a picture, as described by a "Particles" child element.
#include <string>

#include "engine/Types.h"

namespace engine {
class ParticleSystem;
}

struct sParticle {
    engine::ParticleSystem* system = nullptr;  // child of the picture's sprite; null in templates
    std::string name;                          // "Name"
    std::string file;                          // "File": particle description file
    int zSort = 0;                             // "ZSort": global z-order of copies
    engine::Vec2 pos;                          // "Pos": position on the sprite
    float angle = -90.f;                       // "Angle": emission angle of copies, degrees
};
