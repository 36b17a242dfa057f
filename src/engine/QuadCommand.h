#pragma once
// One textured quad of a frame's draw list, as a node submits it.
#include <cstdint>

#include "engine/Types.h"

namespace engine {
class Texture2D;

struct QuadCommand {
    float globalZ = 0.f;
    uint32_t order = 0;
    const Texture2D* texture = nullptr;  // null: a flat-coloured quad (the caller keeps it alive)
    Vec2 pos[4];  // world (design) space: BL, BR, TL, TR
    Vec2 uv[4];   // texture units
    Color4B color;
    BlendFunc blend;
};

}  // namespace engine
