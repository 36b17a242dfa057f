#pragma once
// The sprite of every picture: its texture repeats in both directions and its four texture
// coordinates can be shifted by an offset relative to saved base coordinates (scrolling).
#include <string>

#include "engine/Sprite.h"

class SpriteUV : public engine::Sprite {
public:
    // An empty sprite, autoreleased.
    static SpriteUV* CreateUV();
    // A sprite showing `file`; when the file cannot be loaded the sprite is untextured
    // (never null). Autoreleased.
    static SpriteUV* createWithFile(const std::string& file);

    bool init() override;
    bool initWithFile(const std::string& file) override;
    bool initWithTexture(engine::Texture2D* texture) override;
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect) override;
    // A new rectangle also becomes the base of the texture offset.
    void setTextureRect(const engine::Rect& rect) override;

    // Linear filtering and repeat wrapping on the texture; saves the base coordinates.
    void setupTexParameters();
    // Current coordinates = base coordinates + offset (texture units: 1.0 = one texture width
    // or height).
    void setTextureOffsetConst(const engine::Vec2& offset);
    // Takes the quad's current coordinates as the base (after flips, for instance).
    void saveBaseTexCoords();
    engine::Vec2 getBaseTexCoord(int corner) const { return base_[corner]; }

private:
    engine::Vec2 base_[4];
};
