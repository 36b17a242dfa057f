/*
 * Keeps a textured rectangle ready to draw and turns it into one quad command on each draw with a
 * positive size. The factories hand out an initialised, autoreleased sprite, or release it and
 * return null when its init fails. The init methods go through setTexture and setTextureRect,
 * which refresh the corner coordinates with updateTexCoords when they change something. draw only
 * reads that state, so it costs four transforms and a copy.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    if (!s->initWithFile(file)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateTexCoords();
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() {
    // On a new sprite this returns at once, as there is no texture yet; the empty rectangle below
    // is what gives the zero content size.
    setTexture(nullptr);
    setTextureRect(Rect());
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex) return false;
    return initWithTexture(tex);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(0.f, 0.f, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Retained before the old texture is released, so the sprite already holds its reference
    // whatever that release sets off.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // Only a rectangle with neither side positive counts as unset. A sprite of size zero given a
    // 64x32 texture takes the rectangle (0, 0, 64, 32); one that has a rectangle keeps it, and
    // just its coordinates are worked out again for the new texture size.
    if (texture_ && rect_.size.width <= 0.f && rect_.size.height <= 0.f) {
        setTextureRect(Rect(0.f, 0.f, float(texture_->getPixelsWide()), float(texture_->getPixelsHigh())));
    } else {
        updateTexCoords();
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
    updateTexCoords();
}

// Overwrites all four corners, including values put there by setTexCoord. Example: the rectangle
// (16, 0, 32, 32) of a 64x64 texture gives left 0.25, right 0.75, top 0, bottom 0.5; flipX_ then
// swaps 0.25 and 0.75.
void Sprite::updateTexCoords() {
    float left = 0.f, right = 1.f, top = 0.f, bottom = 1.f;
    if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
        const float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
        left = rect_.origin.x / w;
        right = (rect_.origin.x + rect_.size.width) / w;
        top = rect_.origin.y / h;
        bottom = (rect_.origin.y + rect_.size.height) / h;
    }
    if (flipX_) std::swap(left, right);
    if (flipY_) std::swap(top, bottom);
    uv_[BL] = Vec2(left, bottom);
    uv_[BR] = Vec2(right, bottom);
    uv_[TL] = Vec2(left, top);
    uv_[TR] = Vec2(right, top);
}

Color4B Sprite::quadColor() const {
    const Color3B& c = getColor();
    const uint8_t o = getOpacity();
    if (!opacityModifyRGB_) return Color4B(c.r, c.g, c.b, o);
    // Adding 127 rounds to the nearest value: 200 at opacity 128 gives (25600 + 127) / 255 = 100,
    // and 255 gives the opacity itself.
    auto mul = [o](uint8_t v) { return uint8_t((unsigned(v) * o + 127) / 255); };
    return Color4B(mul(c.r), mul(c.g), mul(c.b), o);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    QuadCommand cmd;
    cmd.globalZ = getGlobalZOrder();
    cmd.texture = texture_;
    cmd.pos[BL] = nodeToWorld.apply(Vec2(0.f, 0.f));
    cmd.pos[BR] = nodeToWorld.apply(Vec2(size.width, 0.f));
    cmd.pos[TL] = nodeToWorld.apply(Vec2(0.f, size.height));
    cmd.pos[TR] = nodeToWorld.apply(Vec2(size.width, size.height));
    for (int i = 0; i < 4; ++i) cmd.uv[i] = uv_[i];
    cmd.color = quadColor();
    cmd.blend = blend_;
    renderer.addQuad(cmd);
}

}  // namespace engine
