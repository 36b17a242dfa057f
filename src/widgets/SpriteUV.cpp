/*
 * Keeps a base copy of the quad's four texture coordinates, so that scrolling can be set as an
 * offset from it. Every successful initialisation and every new texture rectangle refreshes that
 * base.
 */
#include "widgets/SpriteUV.h"

#include "engine/Texture2D.h"

using engine::Rect;
using engine::Texture2D;
using engine::Vec2;

SpriteUV* SpriteUV::CreateUV() {
    SpriteUV* s = new SpriteUV();
    s->init();
    s->autorelease();
    return s;
}

SpriteUV* SpriteUV::createWithFile(const std::string& file) {
    SpriteUV* s = new SpriteUV();
    if (!s->initWithFile(file)) s->init();  // drawn untextured
    s->autorelease();
    return s;
}

bool SpriteUV::init() {
    bool ok = Sprite::init();
    setupTexParameters();
    return ok;
}

bool SpriteUV::initWithFile(const std::string& file) {
    if (!Sprite::initWithFile(file)) return false;
    setupTexParameters();
    return true;
}

bool SpriteUV::initWithTexture(Texture2D* texture) {
    if (!Sprite::initWithTexture(texture)) return false;
    setupTexParameters();
    return true;
}

bool SpriteUV::initWithTexture(Texture2D* texture, const Rect& r) {
    if (!Sprite::initWithTexture(texture, r)) return false;
    setupTexParameters();
    return true;
}

void SpriteUV::setTextureRect(const Rect& r) {
    Sprite::setTextureRect(r);
    saveBaseTexCoords();
}

void SpriteUV::setupTexParameters() {
    if (texture_) {
        // Filter and wrap belong to the texture object, so other sprites that share it are
        // affected too.
        texture_->setFilter(Texture2D::Filter::Linear, Texture2D::Filter::Linear);
        texture_->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    }
    saveBaseTexCoords();
}

void SpriteUV::saveBaseTexCoords() {
    for (int i = 0; i < 4; ++i) base_[i] = uv_[i];
}

void SpriteUV::setTextureOffsetConst(const Vec2& offset) {
    // Adding to the base rather than to the current coordinates keeps offsets from piling up:
    // setting 0.25 twice still shifts by 0.25.
    for (int i = 0; i < 4; ++i) uv_[i] = base_[i] + offset;
}
