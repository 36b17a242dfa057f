/*
 * Turns one fixture description into Box2D fixtures in two stages. loadXML() fills the record,
 * converting filter indexes to bits and points to metres, while the circle's radius and centre
 * stay in pixels until createFixtures() scales them. One record can yield several polygon
 * fixtures, which share the same filter and tag.
 */
#include "entities/sIdolFixtureData.h"

#include <memory>

#include "entities/cGamePhisicObj.h"
#include "entities/cIdolFilter.h"
#include "data/cXmlNode.h"

using namespace cIdolFilter;

void sIdolFixtureData::loadXML(cXmlNode* element) {
    if (!element) return;
    float indexScale = 1.0f;
    // The wrapper returned by getElem() is owned here and freed on return.
    std::unique_ptr<cXmlNode> s(element->getElem("Setting"));
    if (s) {
        s->getAtribute(idFixture, "id_fixture");
        s->getAtribute(sensor, "Sensor");
        s->getAtribute(density, "Density");
        s->getAtribute(friction, "Friction");
        s->getAtribute(restitution, "Restitution");
        s->getAtribute(filterGroup, "FilterIndexGroup");
        int cat = 0, mask = 0;
        s->getAtribute(cat, "CategoryBits");
        s->getAtribute(mask, "MaskBits");
        // The XML stores indexes, not bit masks; without a "Setting" element index 0 is used for
        // both.
        categoryBits = categoryFromIndex(cat);
        maskBits = maskFromIndex(mask);
        s->getAtribute(radius, "Radius");
        s->getAtribute(centerPos, "CenterPos");
        engine::Vec2 cp;
        s->getAtribute(cp, "ConnectPoint");
        connectPoint.Set(cp.x * units::kMeterPerPixel, cp.y * units::kMeterPerPixel);
        s->getAtribute(vertexStep, "vertex_step");
        s->getAtribute(indexScale, "IndexScale");
        s->getAtribute(typeFixture, "TypeFixture");
    } else {
        categoryBits = categoryFromIndex(0);
        maskBits = maskFromIndex(0);
    }
    vertices.clear();
    for (pugi::xml_node c : element->getXmlNode().child("Index").children()) {
        if (c.type() != pugi::node_element) continue;
        cXmlNode point(c);
        engine::Vec2 v;
        point.getAtribute(v, "Pos");
        // IndexScale applies to the polygon points alone, not to the circle or the connect point.
        vertices.emplace_back(v.x * indexScale * units::kMeterPerPixel, v.y * indexScale * units::kMeterPerPixel);
    }
    vertexCount = int(vertices.size());
}

int sIdolFixtureData::createFixtures(b2Body* body, cGamePhisicObj* tag) const {
    if (!body || !tag) return 0;
    tag->id = idFixture;
    tag->connectPoint = connectPoint;
    tag->isSensor = sensor;

    b2FixtureDef def;
    def.density = finiteNonNegative(density);
    def.friction = finiteNonNegative(friction);
    def.restitution = finiteNonNegative(restitution);
    def.isSensor = sensor;
    def.filter.categoryBits = uint16(categoryBits);
    def.filter.maskBits = uint16(maskBits);
    def.filter.groupIndex = int16(filterGroup);
    // The fixtures keep this pointer, so the tag has to outlive them.
    def.userData.pointer = tag->asUserData();

    int created = 0;
    if (typeFixture == 0) {
        // Without a step there is no polygon to cut out of the point list.
        if (vertexStep <= 0) return 0;
        // Each run of vertexStep points is one polygon: 10 points with a step of 4 give two, and
        // the last 2 points are unused. An invalid run is skipped without stopping the others.
        for (int start = 0; start + vertexStep <= vertexCount; start += vertexStep) {
            if (!isValidPolygon(&vertices[size_t(start)], vertexStep)) continue;
            b2PolygonShape poly;
            poly.Set(&vertices[size_t(start)], vertexStep);
            def.shape = &poly;
            // Box2D clones the shape, so the local polygon may go out of scope.
            if (body->CreateFixture(&def)) ++created;
        }
    } else if (typeFixture == 1) {
        // The negated comparisons also reject a NaN radius.
        if (!(radius >= 0.f) || !(radius * units::kMeterPerPixel <= kMaxShapeMetres)) return 0;
        b2CircleShape circle;
        circle.m_radius = radius * units::kMeterPerPixel;
        circle.m_p = finite(b2Vec2(centerPos.x * units::kMeterPerPixel, centerPos.y * units::kMeterPerPixel));
        def.shape = &circle;
        if (body->CreateFixture(&def)) ++created;
    }
    return created;
}
