#pragma once
// Flat-coloured drawing on top of a frame being collected by the game's renderer: lines,
// outlines, circles, marks and text, all submitted as quads (text as a label node) at one
// global z, so they are rasterised with the rest of the frame in the same pass.
//
// Coordinates are those of the renderer's design space (whatever the transform given to
// Renderer::begin maps to the frame); `unit` is the size of one frame pixel in that space,
// so widths given in pixels stay the same at any zoom.
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Types.h"

namespace engine {
class Label;
}

class OverlayPen {
public:
    // Font of the text, a content name or a full path.
    static constexpr const char* kFont = "fonts/DejaVuSans.ttf";

    OverlayPen(engine::Renderer& renderer, float globalZ, float unit);
    // The labels live until the pen goes: render the frame before that.
    ~OverlayPen();
    OverlayPen(const OverlayPen&) = delete;
    OverlayPen& operator=(const OverlayPen&) = delete;

    void setZ(float globalZ) { z_ = globalZ; }
    float unit() const { return unit_; }

    // A segment `width` pixels wide.
    void line(const engine::Vec2& a, const engine::Vec2& b, const engine::Color4B& c, float width);
    void polyline(const std::vector<engine::Vec2>& points, bool closed, const engine::Color4B& c, float width);
    void rectOutline(const engine::Rect& r, const engine::Color4B& c, float width);
    void fillRect(const engine::Rect& r, const engine::Color4B& c);
    // A triangle filled (a quad whose last corner repeats the third).
    void fillTriangle(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& d, const engine::Color4B& c);
    void circle(const engine::Vec2& centre, float radius, const engine::Color4B& c, float width, int segments = 24);
    // A filled disc `radiusPx` pixels across its half.
    void disc(const engine::Vec2& centre, float radiusPx, const engine::Color4B& c);
    void cross(const engine::Vec2& centre, float halfPx, const engine::Color4B& c, float width);
    // Text whose lines are `heightPx` pixels high, its bottom-left corner at `at`; false when
    // the font cannot be opened.
    bool text(const engine::Vec2& at, const std::string& s, const engine::Color4B& c, float heightPx);
    // The same text centred on `at` over a dark plate, for labels on a busy picture.
    bool label(const engine::Vec2& at, const std::string& s, const engine::Color4B& c, float heightPx);

private:
    engine::Label* makeLabel(const std::string& s, const engine::Color4B& c, float heightPx);
    void quad(const engine::Vec2& bl, const engine::Vec2& br, const engine::Vec2& tl, const engine::Vec2& tr,
              const engine::Color4B& c);

    engine::Renderer& renderer_;
    float z_;
    float unit_;
    std::vector<engine::Label*> labels_;  // retained
};
