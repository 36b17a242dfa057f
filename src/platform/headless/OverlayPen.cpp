/*
 * Draws lines, shapes and text for overlays by reducing the shapes to coloured quads in a
 * renderer's queue, all at one depth. Positions are in the caller's space, while stroke widths,
 * mark sizes and text heights are in frame pixels, converted by the unit given to the constructor.
 * Outlines go through polyline to line, filled marks through triangles to quad, and text through
 * labels the pen holds on to until it is destroyed.
 */
#include "platform/headless/OverlayPen.h"

#include <cmath>

#include "engine/Label.h"

namespace {
constexpr float kPi = 3.14159265f;
}

// A unit of zero, below zero or NaN falls back to 1, so sizes do not collapse or flip.
OverlayPen::OverlayPen(engine::Renderer& renderer, float globalZ, float unit)
    : renderer_(renderer), z_(globalZ), unit_(unit > 0.f ? unit : 1.f) {}

OverlayPen::~OverlayPen() {
    // Gives back the hold taken in makeLabel. Render before the pen goes out of scope if the queue
    // is to find its labels alive.
    for (engine::Label* l : labels_) l->release();
}

// The corners go in row by row, bottom pair then top pair, not around the outline; passing them in
// outline order would twist the quad.
void OverlayPen::quad(const engine::Vec2& bl, const engine::Vec2& br, const engine::Vec2& tl, const engine::Vec2& tr,
                      const engine::Color4B& c) {
    engine::QuadCommand cmd;
    cmd.globalZ = z_;
    cmd.pos[0] = bl;
    cmd.pos[1] = br;
    cmd.pos[2] = tl;
    cmd.pos[3] = tr;
    cmd.color = c;
    renderer_.addQuad(cmd);
}

void OverlayPen::line(const engine::Vec2& a, const engine::Vec2& b, const engine::Color4B& c, float width) {
    const engine::Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const float half = 0.5f * width * unit_;
    // A zero-length segment is drawn as a dot so that a path standing still still shows.
    const engine::Vec2 along = len > 0.f ? d * (half / len) : engine::Vec2(half, 0.f);
    // `along` turned a quarter turn to the left, with the same length of half the width. From (0,
    // 0) to (10, 0) with width 2 and unit 1, along is (1, 0) and n is (0, 1), so the quad spans
    // (-1, -1) to (11, 1).
    const engine::Vec2 n(-along.y, along.x);
    // The ends reach half a width beyond the points, so that joined segments leave no notch.
    const engine::Vec2 a0 = a - along, b0 = b + along;
    quad(a0 - n, b0 - n, a0 + n, b0 + n, c);
}

void OverlayPen::polyline(const std::vector<engine::Vec2>& points, bool closed, const engine::Color4B& c, float width) {
    for (size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i], c, width);
    // With two points the closing line would only retrace the first segment. A single point draws
    // nothing, since the dot for a standing path needs the point twice.
    if (closed && points.size() > 2) line(points.back(), points.front(), c, width);
}

void OverlayPen::rectOutline(const engine::Rect& r, const engine::Color4B& c, float width) {
    const engine::Vec2 bl(r.getMinX(), r.getMinY()), br(r.getMaxX(), r.getMinY());
    const engine::Vec2 tl(r.getMinX(), r.getMaxY()), tr(r.getMaxX(), r.getMaxY());
    // Corners in outline order. The stroke is centred on the edge, so half of its width falls
    // outside the rectangle.
    polyline({bl, br, tr, tl}, true, c, width);
}

void OverlayPen::fillRect(const engine::Rect& r, const engine::Color4B& c) {
    quad(engine::Vec2(r.getMinX(), r.getMinY()), engine::Vec2(r.getMaxX(), r.getMinY()),
         engine::Vec2(r.getMinX(), r.getMaxY()), engine::Vec2(r.getMaxX(), r.getMaxY()), c);
}

void OverlayPen::fillTriangle(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& d,
                              const engine::Color4B& c) {
    // The renderer splits a quad that is no parallelogram into BL-BR-TL and BR-TR-TL; with TR
    // on TL the second triangle is empty.
    quad(a, b, d, d, c);
}

// The radius is in the caller's space, unlike that of disc, which is in frame pixels; only the
// width is scaled by the unit. `segments` must not be negative, and it takes at least 3 to close
// the ring.
void OverlayPen::circle(const engine::Vec2& centre, float radius, const engine::Color4B& c, float width, int segments) {
    std::vector<engine::Vec2> points;
    points.reserve(size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const float t = 2.f * kPi * float(i) / float(segments);
        points.emplace_back(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t));
    }
    polyline(points, true, c, width);
}

void OverlayPen::disc(const engine::Vec2& centre, float radiusPx, const engine::Color4B& c) {
    const float r = radiusPx * unit_;
    // A fan of twelve 30 degree slices around the centre. A radius of 9 px at unit 4 is 36 in the
    // caller's space.
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const float t0 = 2.f * kPi * float(i) / float(n), t1 = 2.f * kPi * float(i + 1) / float(n);
        fillTriangle(centre, centre + engine::Vec2(r * std::cos(t0), r * std::sin(t0)),
                     centre + engine::Vec2(r * std::cos(t1), r * std::sin(t1)), c);
    }
}

void OverlayPen::cross(const engine::Vec2& centre, float halfPx, const engine::Color4B& c, float width) {
    // The half size is measured along each axis, so an arm reaches about 1.41 times as far along
    // its diagonal.
    const float h = halfPx * unit_;
    line(centre + engine::Vec2(-h, -h), centre + engine::Vec2(h, h), c, width);
    line(centre + engine::Vec2(-h, h), centre + engine::Vec2(h, -h), c, width);
}

engine::Label* OverlayPen::makeLabel(const std::string& s, const engine::Color4B& c, float heightPx) {
    // Rasterised at its size in frame pixels, then scaled into design space, so the glyphs
    // are as sharp as the frame allows.
    engine::Label* l = engine::Label::createWithTTF(s, kFont, heightPx);
    // Without a label, text and label return false and draw nothing, not even the backing box.
    if (!l) return nullptr;
    l->retain();
    labels_.push_back(l);
    l->setTextColor(c);
    l->setGlobalZOrder(z_);
    l->setScale(unit_);
    return l;
}

// `at` is the lower left corner of the text here, while label centres its text on it.
bool OverlayPen::text(const engine::Vec2& at, const std::string& s, const engine::Color4B& c, float heightPx) {
    engine::Label* l = makeLabel(s, c, heightPx);
    if (!l) return false;
    l->setAnchorPoint(engine::Vec2(0.f, 0.f));
    l->setPosition(at);
    l->visit(renderer_, engine::AffineTransform::identity());
    return true;
}

bool OverlayPen::label(const engine::Vec2& at, const std::string& s, const engine::Color4B& c, float heightPx) {
    engine::Label* l = makeLabel(s, c, heightPx);
    if (!l) return false;
    const engine::Size size = l->getContentSize();
    // The content size does not include the label's scale, so the unit is applied here. Text of 30
    // x 20 at unit 2 gets a box of 72 x 48, which leaves 3 px at the sides and 2 px above and
    // below.
    const float w = (size.width + 6.f) * unit_, h = (size.height + 4.f) * unit_;
    // Queued before the text, because both have the same depth and the box must lie underneath.
    fillRect(engine::Rect(at.x - w * 0.5f, at.y - h * 0.5f, w, h), engine::Color4B(0, 0, 0, 170));
    l->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    l->setPosition(at);
    l->visit(renderer_, engine::AffineTransform::identity());
    return true;
}
