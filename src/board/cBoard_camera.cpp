// The camera that follows the player, its zoom shift, the boss offset, the screen quake, the
// short looks at a chosen point, and the parallax background that scrolls with it.
#include <algorithm>
#include <cmath>

#include "widgets/SpriteUV.h"
#include "board/cBoard.h"
#include "widgets/cPicture.h"

namespace {

// The parallax scroll divisor: a layer with speed 1 moves one texture width per 4000 px.
constexpr float kParallaxDivisor = -4000.f;

void scrollLayer(const sParallaxLayer& layer, const engine::Vec2& offset) {
    if (layer.picture && layer.picture->sprite) layer.picture->sprite->setTextureOffsetConst(offset);
}

}  // namespace

void cBoard::updateBacgroundMove(float dt) {
    if (!players.alive) return;

    engine::Vec2 target = lastPlayerPos;
    if (cameraShow) {
        target = cameraShowTarget;
        if (statusTime > cameraShowEndTime) cameraShow = false;  // the target holds this frame
    }

    const float factor = viewFactor();
    engine::Vec2 p(static_cast<float>(static_cast<int>(halfWidth * factor)) - target.x,
                   static_cast<float>(static_cast<int>(halfHeight * factor)) - target.y);
    if (zoomMode == 2)
        p += engine::Vec2(320.f, 256.f);
    else if (zoomMode == 1)
        p += engine::Vec2(64.f, 64.f);

    if (bossBarActive) {
        bossBarOffset = std::min(bossBarOffset + 100.f * dt, 300.f);
        p.y -= bossBarOffset;
    }

    if (quakeStrength != 0.f) {
        p.y += std::sin(dt * dt) * 20000.f * quakeStrength;
        quakeStrength -= 10.7f * quakeStrength * dt;
        if (quakeStrength < 0.1f) quakeStrength = 0.f;
    }

    if (objectLayer) objectLayer->setPosition(p);

    for (const sParallaxLayer& layer : activeParallax)
        scrollLayer(layer, engine::Vec2(p.x * layer.dir.x * layer.speed.x / kParallaxDivisor,
                                        p.y * layer.dir.y * layer.speed.y / kParallaxDivisor));

    viewRect = engine::Rect(target.x - 1536.f * factor, target.y - 1024.f * factor, 3072.f * factor,
                            2048.f * factor);
}

void cBoard::gotoCameraTmpZoom(const engine::Vec2& target, float seconds) {
    cameraShowTarget = target;
    cameraShowEndTime = statusTime + seconds;
    cameraShow = true;
}

void cBoard::quake(float amount) { quakeStrength = amount; }

void cBoard::setParallaxBackground(const std::string& name) {
    if (parallaxLib.empty()) return;
    const sParallaxBackground* set = &parallaxLib.front();
    for (const sParallaxBackground& candidate : parallaxLib)
        if (candidate.name == name) {
            set = &candidate;
            break;
        }

    for (sParallaxLayer& layer : activeParallax)
        if (layer.picture) layer.picture->removeFromParent();
    activeParallax.clear();

    for (const sParallaxLayer& source : set->layers) {
        if (!source.picture) continue;
        cPicture* pic = cPicture::create();
        pic->setPictureFromPreload(source.picture);
        if (pic->sprite) pic->sprite->setupTexParameters();  // repeat, so offsets scroll it
        pic->showPicture();
        parallaxLayer->addChild(pic);
        sParallaxLayer active;
        active.dir = source.dir;
        active.speed = source.speed;
        active.picture = pic;
        activeParallax.push_back(active);
    }
}

void cBoard::AutoBacgroundMove(float dt) {
    // Behind the level-complete screen the boss offset serves as the scroll accumulator.
    bossBarOffset += 20.f * dt;
    const float a = bossBarOffset;
    for (const sParallaxLayer& layer : activeParallax)
        scrollLayer(layer, engine::Vec2(a * layer.dir.x * layer.speed.x / kParallaxDivisor, 0.f));
}
