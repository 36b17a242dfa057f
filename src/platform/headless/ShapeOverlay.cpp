/*
 * Walks the body and joint lists of a Box2D world and draws them with an OverlayPen. draw() makes
 * two passes over the same geometry, first in a wide dark colour, then in a narrower one chosen by
 * body, sensor or joint. Points go from a body's local metres to world metres, then to pixels at
 * 32 per metre, then through toDesign into the pen's space. Line widths and mark sizes are frame
 * pixels and skip that chain.
 */
#include "platform/headless/ShapeOverlay.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kPixelsPerMetre = 32.f;

engine::Vec2 toPixels(const b2Vec2& metres) { return engine::Vec2(metres.x * kPixelsPerMetre, metres.y * kPixelsPerMetre); }

engine::Vec2 place(const engine::AffineTransform& t, const b2Transform& xf, const b2Vec2& local) {
    return t.apply(toPixels(b2Mul(xf, local)));
}

// Sleep is tested before type, so a resting dynamic body turns grey; static bodies are kept out of
// that test and hold their own colour.
engine::Color4B colourOf(const b2Body& body) {
    if (!body.IsAwake() && body.GetType() != b2_staticBody) return ShapeOverlay::kAsleep;
    switch (body.GetType()) {
        case b2_staticBody: return ShapeOverlay::kStatic;
        case b2_kinematicBody: return ShapeOverlay::kKinematic;
        default: return ShapeOverlay::kDynamic;
    }
}

}  // namespace

void ShapeOverlay::drawFixture(const b2Fixture& f, const b2Transform& xf, const engine::AffineTransform& toDesign,
                               const engine::Color4B& c, float width, OverlayPen& pen) {
    const b2Shape* shape = f.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            const auto* s = static_cast<const b2CircleShape*>(shape);
            const engine::Vec2 centre = place(toDesign, xf, s->m_p);
            // The radius through the transform's x axis: the map and the play view scale evenly.
            const float scale = std::sqrt(toDesign.a * toDesign.a + toDesign.b * toDesign.b);
            // The radius is a length, not a point, so place() cannot convert it: 0.5 m at scale 2
            // is 0.5 * 32 * 2 = 32 design units.
            pen.circle(centre, s->m_radius * kPixelsPerMetre * scale, c, width);
            // A spoke shows the rotation.
            pen.line(centre, place(toDesign, xf, s->m_p + b2Vec2(s->m_radius, 0.f)), c, width);
            break;
        }
        case b2Shape::e_polygon: {
            const auto* s = static_cast<const b2PolygonShape*>(shape);
            std::vector<engine::Vec2> points;
            for (int i = 0; i < s->m_count; ++i) points.push_back(place(toDesign, xf, s->m_vertices[i]));
            pen.polyline(points, true, c, width);
            break;
        }
        case b2Shape::e_edge: {
            const auto* s = static_cast<const b2EdgeShape*>(shape);
            pen.line(place(toDesign, xf, s->m_vertex1), place(toDesign, xf, s->m_vertex2), c, width);
            break;
        }
        case b2Shape::e_chain: {
            const auto* s = static_cast<const b2ChainShape*>(shape);
            std::vector<engine::Vec2> points;
            for (int i = 0; i < s->m_count; ++i) points.push_back(place(toDesign, xf, s->m_vertices[i]));
            // Left open because a chain need not be a loop; Box2D stores a loop with its first
            // vertex repeated at the end, so that one closes by itself.
            pen.polyline(points, false, c, width);
            break;
        }
        default: break;
    }
}

void ShapeOverlay::draw(const b2World& world, const engine::AffineTransform& toDesign, OverlayPen& pen) {
    // A dark halo first, so the lines show on light and dark pictures alike.
    drawPass(world, toDesign, &kHalo, 3.5f, pen);
    // 1.5 over 3.5 leaves one pixel of halo on either side of a line.
    drawPass(world, toDesign, nullptr, 1.5f, pen);
}

void ShapeOverlay::drawPass(const b2World& world, const engine::AffineTransform& toDesign, const engine::Color4B* only,
                            float width, OverlayPen& pen) {
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const b2Transform& xf = body->GetTransform();
        const engine::Color4B bodyColour = only ? *only : colourOf(*body);
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            drawFixture(*f, xf, toDesign, only ? *only : f->IsSensor() ? kSensor : bodyColour, width, pen);
        // The cross sits on the centre of mass and keeps the body's colour even when its fixtures
        // are sensors. It is 3 pixels thick in the halo pass and 1 in the coloured one.
        if (body->GetType() != b2_staticBody)
            pen.cross(toDesign.apply(toPixels(body->GetWorldCenter())), 3.f, bodyColour, width - 0.5f);
    }
    for (const b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
        const engine::Vec2 a = toDesign.apply(toPixels(j->GetAnchorA()));
        const engine::Vec2 b = toDesign.apply(toPixels(j->GetAnchorB()));
        const engine::Color4B c = only ? *only : kJoint;
        pen.line(a, b, c, width);
        // The radius is 4.5 pixels in the halo pass and 2.5 in the coloured one, so a 2 pixel rim
        // shows round each anchor.
        pen.disc(a, 1.f + width, c);
        pen.disc(b, 1.f + width, c);
    }
}

int ShapeOverlay::fixtureCount(const b2World& world) {
    int n = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}
