#pragma once
// One extra fixture of an entity description: a circle or a set of polygons with their own
// filter, and a tag id the entity kinds test in their contact handlers.
#include <box2d/box2d.h>

#include <vector>

#include "engine/Types.h"

class cXmlNode;
class cGamePhisicObj;

struct sIdolFixtureData {
    float density = 0.f;
    float friction = 0.f;
    float restitution = 0.f;
    float radius = 0.f;                 // pixels
    engine::Vec2 centerPos;             // pixels
    std::vector<b2Vec2> vertices;       // metres
    int vertexCount = 0;
    int vertexStep = 0;                 // points per polygon
    int typeFixture = 0;                // 0 polygons, 1 circle
    int idFixture = 0;
    b2Vec2 connectPoint{0.f, 0.f};      // metres
    bool sensor = false;
    int categoryBits = 0;
    int maskBits = 0;
    int filterGroup = 0;

    // Reads the "Setting" attributes and the "Index" points of one child of "Fixtures".
    void loadXML(cXmlNode* element);
    // Copies id, connect point and sensor flag into `tag` and creates the fixtures on `body`
    // with `tag` as their user data. Returns the number of fixtures created.
    int createFixtures(b2Body* body, cGamePhisicObj* tag) const;
};
