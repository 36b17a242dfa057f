#pragma once
// A textured quad node. Its content size is the texture rectangle's size (texture pixels,
// origin top-left); default anchor (0.5, 0.5).
//
// A sprite without a texture (empty, or its file could not be loaded) draws a flat quad in
// its colour over its content size; with the zero content size of an empty sprite it draws
// nothing, so empty sprites serve as plain containers.
#include <string>

#include "engine/Node.h"

namespace engine {
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();                            // empty sprite, autoreleased
    static Sprite* create(const std::string& file);     // null when the file is missing
    static Sprite* createWithTexture(Texture2D* texture);
    Sprite();
    ~Sprite() override;

    virtual bool init();
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    void setTexture(Texture2D* texture);  // keeps the rectangle when one was set
    Texture2D* getTexture() const { return texture_; }
    // Rectangle in texture pixels, origin top-left; sets the content size and the quad.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool f) { flipX_ = f; updateTexCoords(); }
    void setFlippedY(bool f) { flipY_ = f; updateTexCoords(); }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // When set, the colour is multiplied by the opacity too (premultiplied look).
    void setOpacityModifyRGB(bool m) { opacityModifyRGB_ = m; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // Texture coordinates of the quad corners, in texture units (1.0 = whole texture, v = 0
    // at the top row): bottom-left, bottom-right, top-left, top-right. setTextureRect, the
    // flips and setTexture recompute them from the rectangle.
    enum Corner { BL = 0, BR = 1, TL = 2, TR = 3 };
    Vec2 getTexCoord(int corner) const { return uv_[corner]; }
    void setTexCoord(int corner, const Vec2& uv) { uv_[corner] = uv; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    void updateTexCoords();
    // Colour and opacity of the quad (the colour premultiplied when opacity modifies RGB).
    Color4B quadColor() const;

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    bool opacityModifyRGB_ = false;
    BlendFunc blend_;
    Vec2 uv_[4];
};

}  // namespace engine
