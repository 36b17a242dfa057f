#include "ShapeOverlay.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kPixelsPerMetre = 32.f;
constexpr float kWidth = 1.5f;  // frame pixels

engine::Vec2 toPixels(const b2Vec2& metres) { return engine::Vec2(metres.x * kPixelsPerMetre, metres.y * kPixelsPerMetre); }

engine::Vec2 place(const engine::AffineTransform& t, const b2Transform& xf, const b2Vec2& local) {
    return t.apply(toPixels(b2Mul(xf, local)));
}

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
                               const engine::Color4B& c, OverlayPen& pen) {
    const b2Shape* shape = f.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            const auto* s = static_cast<const b2CircleShape*>(shape);
            const engine::Vec2 centre = place(toDesign, xf, s->m_p);
            // The radius through the transform's x axis: the map and the play view scale evenly.
            const float scale = std::sqrt(toDesign.a * toDesign.a + toDesign.b * toDesign.b);
            pen.circle(centre, s->m_radius * kPixelsPerMetre * scale, c, kWidth);
            // A spoke shows the rotation.
            pen.line(centre, place(toDesign, xf, s->m_p + b2Vec2(s->m_radius, 0.f)), c, kWidth);
            break;
        }
        case b2Shape::e_polygon: {
            const auto* s = static_cast<const b2PolygonShape*>(shape);
            std::vector<engine::Vec2> points;
            for (int i = 0; i < s->m_count; ++i) points.push_back(place(toDesign, xf, s->m_vertices[i]));
            pen.polyline(points, true, c, kWidth);
            break;
        }
        case b2Shape::e_edge: {
            const auto* s = static_cast<const b2EdgeShape*>(shape);
            pen.line(place(toDesign, xf, s->m_vertex1), place(toDesign, xf, s->m_vertex2), c, kWidth);
            break;
        }
        case b2Shape::e_chain: {
            const auto* s = static_cast<const b2ChainShape*>(shape);
            std::vector<engine::Vec2> points;
            for (int i = 0; i < s->m_count; ++i) points.push_back(place(toDesign, xf, s->m_vertices[i]));
            pen.polyline(points, false, c, kWidth);
            break;
        }
        default: break;
    }
}

void ShapeOverlay::draw(const b2World& world, const engine::AffineTransform& toDesign, OverlayPen& pen) {
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const b2Transform& xf = body->GetTransform();
        const engine::Color4B bodyColour = colourOf(*body);
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            drawFixture(*f, xf, toDesign, f->IsSensor() ? kSensor : bodyColour, pen);
        if (body->GetType() != b2_staticBody) pen.cross(toDesign.apply(toPixels(body->GetWorldCenter())), 3.f, bodyColour, 1.f);
    }
    for (const b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
        const engine::Vec2 a = toDesign.apply(toPixels(j->GetAnchorA()));
        const engine::Vec2 b = toDesign.apply(toPixels(j->GetAnchorB()));
        pen.line(a, b, kJoint, kWidth);
        pen.disc(a, 2.5f, kJoint);
        pen.disc(b, 2.5f, kJoint);
    }
}

int ShapeOverlay::fixtureCount(const b2World& world) {
    int n = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}
