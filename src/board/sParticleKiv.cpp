#include "board/sParticleKiv.h"

#include <algorithm>

#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"

namespace {

float lerp(float a, float b, float f) { return a + (b - a) * f; }
engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, float f) {
    return engine::Vec2(lerp(a.x, b.x, f), lerp(a.y, b.y, f));
}

}  // namespace

void sParticleKiv::math(float dt) {
    if (keys.empty()) return;
    time += dt;

    // The segment holding the current time: from the key before the first key at or after
    // it, to that key. Past the last key the last segment is used (the board removes such a
    // particle before it is drawn again).
    size_t to = keys.size() - 1;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time * lifetime >= time) {
            to = i;
            break;
        }
    const size_t from = to > 0 ? to - 1 : 0;
    const sParticleKeys& a = keys[from];
    const sParticleKeys& b = keys[to];
    const float span = b.time * lifetime - a.time * lifetime;
    const float f = span > 0.f ? (time - a.time * lifetime) / span : 1.f;

    scale = lerp(a.scale, b.scale, f);
    alpha = lerp(a.alpha, b.alpha, f);
    rotation = lerp(a.rotation, b.rotation, f);

    if (mode == 2) {
        offset = lerp(a.offset, b.offset, f);
    } else if (mode == 1) {
        offset = startOffset + direction * (time * speed);
        // The total time bends the direction, so the curve steepens as the particle ages.
        if (accelerate) direction = direction + gravity * acceleration * time;
    }
    if (clamp) offset.y = std::max(offset.y, floor);
}

void sParticleKiv::draw() const {
    if (!picture || !picture->sprite) return;
    SpriteUV* sprite = picture->sprite;
    sprite->setPosition(origin + offset);
    sprite->setRotation(rotation);
    sprite->setScale(scale.x, scale.y);
    if (fade) {
        const float a = std::min(std::max(alpha, 0.f), 1.f);
        sprite->setOpacityModifyRGB(true);
        sprite->setOpacity(static_cast<uint8_t>(a * 255.f));
    }
}
