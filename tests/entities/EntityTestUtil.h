#pragma once
// Helpers for entity tests: descriptions written inline, loaded into entities that live in
// a real Box2D world with the board's gravity.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "entities/cEntity.h"
#include "data/cXmlNode.h"
#include "engine/AutoreleasePool.h"

namespace enttest {

// Four "Pos" points of an axis-aligned box, in pixels.
inline std::string box(float x0, float y0, float x1, float y1) {
    auto p = [](float x, float y) { return "<p Pos=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>"; };
    return p(x0, y0) + p(x1, y0) + p(x1, y1) + p(x0, y1);
}

// A complete description: main picture, the given settings and any further elements.
inline std::string entityXml(const std::string& setting, const std::string& more = "",
                             const std::string& name = "E") {
    return "<" + name + "><Entity_pic><Picture Texture=\"\" Rect=\"0 0 32 32\"/></Entity_pic><EntitySetting " +
           setting + "/>" + more + "</" + name + ">";
}

// A square body of `half` pixels around the body origin.
inline std::string squareBody(float half) { return "<EntityIndex>" + box(-half, -half, half, half) + "</EntityIndex>"; }

// An entity loaded from a description; released with the holder.
struct Loaded {
    pugi::xml_document doc;
    cEntity* entity = nullptr;
    bool complete = false;

    explicit Loaded(const std::string& xml, cEntity* into = nullptr) {
        entity = into ? into : new cEntity();
        if (doc.load_string(xml.c_str())) {
            cXmlNode n(doc.document_element());
            complete = entity->loadFromXML(&n, false);
        }
    }
    ~Loaded() { entity->release(); }
    cEntity* operator->() { return entity; }
};

struct World {
    b2World world{b2Vec2(0.f, -20.f)};
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f, 6, 2);
    }
    int fixtureCount(b2Body* b) {
        int n = 0;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
        return n;
    }
};

inline void drainPool() { engine::AutoreleasePool::current().clear(); }

}  // namespace enttest
