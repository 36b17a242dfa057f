#pragma once
// The key legend of the desktop game: a strip naming the keys (arrows, space, x, c, z, esc) laid
// over the bottom of the frame for the first seconds of each level, fading out. Only `egg play`
// draws it, on the frame it shows: the game's own picture (and every shot) stays as it is.
#include <string>

#include "engine/ImageIO.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

class KeyLegend {
public:
    static constexpr float kShownFor = 6.f;  // seconds from the level's start
    static constexpr float kFadeFor = 1.f;   // of those, the last ones fade

    // The legend picture; false when it cannot be read (the game then goes without one).
    bool load(const std::string& path);
    // Tells the legend which level is played ("" in the menus) after each frame of dt seconds.
    void advance(const std::string& level, float dt);
    // Opacity now, 0..1.
    float opacity() const;
    // Blends the legend over the bottom middle of the frame at its opacity.
    void drawOnto(engine::Frame& frame) const;
    // The same as a quad over everything in `renderer`'s draw list (collected for a frame of
    // frameWidth x frameHeight with `designToFrame`), for a window drawn by the GPU.
    void addTo(engine::Renderer& renderer, const engine::AffineTransform& designToFrame, int frameWidth,
               int frameHeight);
    KeyLegend() = default;
    ~KeyLegend();
    KeyLegend(const KeyLegend&) = delete;
    KeyLegend& operator=(const KeyLegend&) = delete;

private:
    // Where the legend goes in a frame: its top-left pixel and size.
    void place(int frameWidth, int frameHeight, int& x0, int& y0, int& w, int& h, float& scale) const;

    engine::Image picture_;
    engine::Texture2D* texture_ = nullptr;  // the picture as a texture, made when first added
    bool loaded_ = false;
    std::string level_;
    float shownTime_ = kShownFor;  // nothing to show until a level starts
};
