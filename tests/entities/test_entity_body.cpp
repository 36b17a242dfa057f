// Bodies, fixtures, filters, the sensor and extra fixtures built from descriptions.
#include <gtest/gtest.h>

#include <vector>

#include "EntityTestUtil.h"
#include "entities/cIdolFilter.h"
#include "widgets/cPicture.h"

using namespace enttest;

namespace {

// Sensors are counted on top of the shape counts, so a polygon sensor adds to both polygons and
// sensors.
struct FixtureStats {
    int polygons = 0, circles = 0, sensors = 0;
};

FixtureStats stats(b2Body* b) {
    FixtureStats s;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) ++s.sensors;
        if (f->GetType() == b2Shape::e_polygon) ++s.polygons;
        if (f->GetType() == b2Shape::e_circle) ++s.circles;
    }
    return s;
}

}  // namespace

TEST(EntityBody, PointListMakesOneQuadPerFourPoints) {
    struct Case { int boxes; int extraPoints; int quads; };
    // The case {1, 2, 1} has six points: four make a quad and the two left over are dropped. With
    // {0, 3, 0} there are too few points for any quad, yet the body itself must still be made.
    const Case cases[] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {1, 2, 1}, {0, 3, 0}};
    for (const Case& c : cases) {
        std::string pts;
        for (int i = 0; i < c.boxes; ++i) pts += box(i * 40.f, 0, i * 40.f + 32, 32);
        for (int i = 0; i < c.extraPoints; ++i) pts += "<p Pos=\"" + std::to_string(i * 7) + " 3\"/>";
        Loaded e(entityXml("TypeBody=\"2\" Density=\"1\"", "<EntityIndex>" + pts + "</EntityIndex>"));
        World w;
        e->create_phisic_obj(&w.world);
        ASSERT_NE(e->getBody(), nullptr);
        EXPECT_EQ(stats(e->getBody()).polygons, c.quads) << c.boxes << " boxes + " << c.extraPoints;
        for (b2Fixture* f = e->getBody()->GetFixtureList(); f; f = f->GetNext()) {
            EXPECT_EQ(static_cast<b2PolygonShape*>(f->GetShape())->m_count, 4);
            EXPECT_EQ(cGamePhisicObj::of(f), &e->bodyTag);
        }
    }
}

TEST(EntityBody, PointsAreScaledByIndexScaleIntoMetres) {
    // Pixels become metres at 32 to one, so Pos 64 96 turns into 2, 3, and the 90 degrees into
    // half of pi. IndexScale applies to the points only: Pos isn't doubled.
    Loaded e(entityXml("TypeBody=\"2\" IndexScale=\"2\" Pos=\"64 96\" Angle=\"90\"", squareBody(16)));
    World w;
    e->create_phisic_obj(&w.world);
    b2Body* b = e->getBody();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 2.f);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 3.f);
    EXPECT_NEAR(b->GetAngle(), 1.5707963f, 1e-5f);
    auto* poly = static_cast<b2PolygonShape*>(b->GetFixtureList()->GetShape());
    // Starting from 0 is enough because the square lies around the origin, so its right edge has a
    // positive x.
    float maxX = 0;
    for (int i = 0; i < poly->m_count; ++i) maxX = std::max(maxX, poly->m_vertices[i].x);
    EXPECT_FLOAT_EQ(maxX, 1.f);  // 16 px * 2 / 32
}

TEST(EntityBody, FilterIndexesMapThroughTheTables) {
    struct Case { const char* attrs; uint16 category; uint16 mask; int16 group; };
    // The indexes are looked up, not used as bits: index 6 gives 0x0080 as category and 0x007C as
    // mask. Leaving the attributes out gives the same filter as index 0, and so does an index
    // outside the tables. The group isn't looked up: -3 arrives as -3.
    const Case cases[] = {
        {"CategoryBits=\"6\" MaskBits=\"6\"", 0x0080, 0x007C, 0},
        {"CategoryBits=\"0\" MaskBits=\"0\"", 0x0008, 0xFFFF, 0},
        {"", 0x0008, 0xFFFF, 0},
        {"CategoryBits=\"8\" MaskBits=\"7\" FilterIndexGroup=\"-3\"", 0x0200, 0x0000, -3},
        {"CategoryBits=\"12\" MaskBits=\"-1\"", 0x0008, 0xFFFF, 0},  // outside the tables
    };
    for (const Case& c : cases) {
        Loaded e(entityXml(std::string("TypeBody=\"2\" ") + c.attrs, squareBody(16)));
        World w;
        e->create_phisic_obj(&w.world);
        const b2Filter& f = e->getBody()->GetFixtureList()->GetFilterData();
        EXPECT_EQ(f.categoryBits, c.category) << c.attrs;
        EXPECT_EQ(f.maskBits, c.mask) << c.attrs;
        EXPECT_EQ(f.groupIndex, c.group) << c.attrs;
    }
}

TEST(EntityBody, MaskIndexSevenCollidesWithNothing) {
    World w;
    // The ground's top edge is at 32 px, which is 1 m. The faller is 16 px from centre to edge, or
    // 0.5 m, so at rest its centre is at 1.5 m, the height expected below.
    Loaded ground(entityXml("TypeBody=\"0\" Pos=\"320 0\"", "<EntityIndex>" + box(-320, -32, 320, 32) + "</EntityIndex>"));
    ground->create_phisic_obj(&w.world);
    struct Case { int mask; bool fallsThrough; };
    for (Case c : {Case{7, true}, Case{0, false}}) {
        Loaded faller(entityXml("TypeBody=\"2\" Density=\"1\" GravityScale=\"1\" Pos=\"320 128\" MaskBits=\"" +
                                    std::to_string(c.mask) + "\"",
                                squareBody(16)));
        faller->create_phisic_obj(&w.world);
        // Two seconds of simulation. The faller starts at 128 px, or 4 m, and a free fall under a
        // gravity of 20 covers about 40 m in that time, so falling past the ground can't be
        // mistaken for resting on it.
        w.step(120);
        const float y = faller->getBody()->GetPosition().y;
        if (c.fallsThrough) EXPECT_LT(y, -1.f) << "mask " << c.mask;
        else EXPECT_NEAR(y, 1.5f, 0.1f) << "mask " << c.mask;
        // The faller is released at the end of this pass while the world lives on, so its body has
        // to leave the world first. The next case then starts with the ground alone.
        faller->destroy_all_body(&w.world);
    }
}

TEST(EntityBody, BodySettingsAndCircle) {
    Loaded e(entityXml("TypeBody=\"1\" TypeFixture=\"1\" Radius=\"48\" Density=\"2\" Friction=\"0.3\" "
                       "Restitution=\"0.5\" LinearDamping=\"0.7\" AngleDamping=\"0.9\" GravityScale=\"0.5\" "
                       "FixRotation=\"true\"",
                       squareBody(16)));
    World w;
    e->create_phisic_obj(&w.world);
    b2Body* b = e->getBody();
    EXPECT_EQ(b->GetType(), b2_kinematicBody);
    EXPECT_FLOAT_EQ(b->GetGravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetLinearDamping(), 0.7f);
    EXPECT_FLOAT_EQ(b->GetAngularDamping(), 0.9f);
    EXPECT_TRUE(b->IsFixedRotation());
    EXPECT_TRUE(b->IsSleepingAllowed());
    FixtureStats s = stats(b);
    EXPECT_EQ(s.circles, 1) << "TypeFixture 1 ignores the point list";
    EXPECT_EQ(s.polygons, 0);
    b2Fixture* f = b->GetFixtureList();
    // The 48 px radius becomes 48 / 32 = 1.5 m.
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 1.5f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 2.f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
    // The link goes both ways: the tag holds the body and the entity that owns it, and of() gets
    // from the body back to the same tag.
    EXPECT_EQ(e->bodyTag.body, b);
    EXPECT_EQ(e->bodyTag.owner, e.entity);
    EXPECT_EQ(cGamePhisicObj::of(b), &e->bodyTag);
}

TEST(EntityBody, GameTypeGoesIntoTheBodyTag) {
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16)));
    // Set between loading and building, so that the tag carries the type once the body is made.
    e->gameType = GameObjSaw;
    World w;
    e->create_phisic_obj(&w.world);
    EXPECT_EQ(e->bodyTag.type, GameObjSaw);
    EXPECT_FALSE(e->bodyTag.isSensor);
}

TEST(EntityBody, SensorFixtureGetsItsOwnTag) {
    Loaded e(entityXml("TypeBody=\"2\" CategoryBits=\"6\" MaskBits=\"6\" FilterIndexGroup=\"-2\"",
                       squareBody(16) + "<IdolIndexSensor><a Pos=\"-20 -20\"/><b Pos=\"20 -20\"/><c Pos=\"0 30\"/></IdolIndexSensor>"));
    e->gameType = GameObjPlayer;
    World w;
    e->create_phisic_obj(&w.world);
    FixtureStats s = stats(e->getBody());
    EXPECT_EQ(s.sensors, 1);
    // The body's square and the sensor's triangle: the sensor is a polygon as well, so it is
    // counted here and among the sensors.
    EXPECT_EQ(s.polygons, 2);
    for (b2Fixture* f = e->getBody()->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) continue;
        EXPECT_EQ(cGamePhisicObj::of(f), &e->sensorTag);
        // Category and mask are the same as the entity's own settings give, index 6 for both,
        // while the entity's group of -2 is not passed on to the sensor.
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0080);
        EXPECT_EQ(f->GetFilterData().maskBits, 0x007C);
        EXPECT_EQ(f->GetFilterData().groupIndex, 0) << "the sensor has no group";
        EXPECT_EQ(static_cast<b2PolygonShape*>(f->GetShape())->m_count, 3);
    }
    // The type is GameObjStatic although the entity is GameObjPlayer, so the type of this tag
    // doesn't tell whose sensor it is. The owner and body fields do.
    EXPECT_EQ(e->sensorTag.type, GameObjStatic);
    EXPECT_TRUE(e->sensorTag.isSensor);
    EXPECT_EQ(e->sensorTag.owner, e.entity);
    EXPECT_EQ(e->sensorTag.body, e->getBody());
}

TEST(EntityBody, ExtraFixturesCarryIdConnectPointAndFilter) {
    // In the first fixture a vertex_step of 3 cuts six points into two triangles that share one
    // tag. Its ConnectPoint 64 32 becomes 2, 1 in metres: the IndexScale of 2 doesn't apply to it.
    // The second is a circle without points, whose CenterPos 32 64 ends up as the shape's centre
    // at 1, 2.
    const std::string fixtures =
        "<Fixtures>"
        "<f><Setting id_fixture=\"202\" Sensor=\"true\" Density=\"1\" CategoryBits=\"3\" MaskBits=\"4\" "
        "ConnectPoint=\"64 32\" vertex_step=\"3\" IndexScale=\"2\"/>"
        "<Index><a Pos=\"0 0\"/><b Pos=\"16 0\"/><c Pos=\"0 16\"/><a Pos=\"32 0\"/><b Pos=\"48 0\"/><c Pos=\"32 16\"/></Index></f>"
        "<f><Setting id_fixture=\"55\" TypeFixture=\"1\" Radius=\"32\" CenterPos=\"32 64\" Friction=\"0.4\"/></f>"
        "</Fixtures>";
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16) + fixtures));
    e->gameType = GameObjEnemy;
    World w;
    e->create_phisic_obj(&w.world);
    // Stops the test on a wrong size, since the next lines index into the vector.
    ASSERT_EQ(e->extraTags.size(), 2u);
    // A plain pointer into an object that extraTags owns; it is good only as long as the entity
    // keeps that entry.
    const cGamePhisicObj* t0 = e->extraTags[0].get();
    const cGamePhisicObj* t1 = e->extraTags[1].get();
    EXPECT_EQ(t0->id, 202);
    EXPECT_TRUE(t0->isSensor);
    EXPECT_FLOAT_EQ(t0->connectPoint.x, 2.f);
    EXPECT_FLOAT_EQ(t0->connectPoint.y, 1.f);
    EXPECT_EQ(t0->type, GameObjEnemy);
    EXPECT_EQ(t0->owner, e.entity);
    EXPECT_EQ(t1->id, 55);
    EXPECT_FALSE(t1->isSensor);

    // The counts are needed because the checks inside the loop would pass unnoticed if no fixture
    // carried the tag.
    int tagged0 = 0, tagged1 = 0;
    for (b2Fixture* f = e->getBody()->GetFixtureList(); f; f = f->GetNext()) {
        if (cGamePhisicObj::of(f) == t0) {
            ++tagged0;
            EXPECT_TRUE(f->IsSensor());
            // Filter values come from the fixture's own Setting: category index 3 gives 0x0010 and
            // mask index 4 gives 0x00BC. The entity's setting names neither.
            EXPECT_EQ(f->GetFilterData().categoryBits, 0x0010);
            EXPECT_EQ(f->GetFilterData().maskBits, 0x00BC);
            auto* poly = static_cast<b2PolygonShape*>(f->GetShape());
            EXPECT_EQ(poly->m_count, 3);
        }
        if (cGamePhisicObj::of(f) == t1) {
            ++tagged1;
            auto* c = static_cast<b2CircleShape*>(f->GetShape());
            EXPECT_FLOAT_EQ(c->m_radius, 1.f);
            EXPECT_FLOAT_EQ(c->m_p.x, 1.f);
            EXPECT_FLOAT_EQ(c->m_p.y, 2.f);
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.4f);
        }
    }
    EXPECT_EQ(tagged0, 2) << "one triangle per three points";
    EXPECT_EQ(tagged1, 1);
}

TEST(EntityBody, DestroyClearsTagsAndRemovesJointsAndBodies) {
    // The child asks to be joined to body 0. The parent gives no IdBody, yet the single joint
    // counted below shows that it answers to 0.
    const std::string child = entityXml("TypeBody=\"2\" JointType=\"1\" IdBody=\"1\"", squareBody(8) +
                                        "<JointSetting ConnectIdBody=\"0\"/>", "C");
    Loaded e(entityXml("TypeBody=\"0\" Pos=\"320 320\"",
                       squareBody(16) + "<Fixtures><f><Setting id_fixture=\"3\" vertex_step=\"4\"/><Index>" +
                           box(0, 0, 8, 8) + "</Index></f></Fixtures><Joints>" + child + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    ASSERT_EQ(w.world.GetBodyCount(), 2);
    ASSERT_EQ(w.world.GetJointCount(), 1);
    // Joints go first, while both of their bodies still exist. The test after this one takes the
    // other order.
    e->destroy_all_joints(&w.world);
    EXPECT_EQ(w.world.GetJointCount(), 0);
    EXPECT_TRUE(e->joints.empty());
    e->destroy_all_body(&w.world);
    EXPECT_EQ(w.world.GetBodyCount(), 0);
    // Tags are members of the entities and outlive the bodies. Clearing them keeps a tag pointer
    // still held elsewhere from leading to a destroyed body, and the child's tag has to be cleared
    // as well as the parent's.
    EXPECT_EQ(e->bodyTag.owner, nullptr);
    EXPECT_EQ(e->bodyTag.body, nullptr);
    EXPECT_EQ(e->sensorTag.owner, nullptr);
    EXPECT_EQ(e->children[0]->bodyTag.owner, nullptr);
    EXPECT_EQ(e->extraTags[0]->owner, nullptr) << "queued contacts on extra fixtures are not dispatched";
    e->destroy_all_body(&w.world);  // twice is harmless
}

TEST(EntityBody, DestroyingBodiesFirstTakesTheJointsSafely) {
    const std::string child = entityXml("TypeBody=\"2\" JointType=\"3\" Length=\"1\"", squareBody(8) +
                                        "<JointSetting ConnectIdBody=\"0\"/>", "C");
    Loaded e(entityXml("TypeBody=\"0\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    // Box2D destroys a body's joints together with the body, so the joint count is already zero
    // after this call. The later destroy_all_joints must therefore cope with joints that are gone
    // and not destroy them a second time.
    e->destroy_all_body(&w.world);
    EXPECT_EQ(w.world.GetJointCount(), 0);
    EXPECT_EQ(w.world.GetBodyCount(), 0);
    e->destroy_all_joints(&w.world);
}

TEST(EntityBody, FindBodyByIdPrefersItsOwnBody) {
    // Id 1 is used twice, by the root and by child A, so the answer depends on where the search
    // starts: from the root it is the root's body, from A it is A's. G sits one level deeper,
    // under B, to show that the search goes past direct children.
    const std::string kids = entityXml("TypeBody=\"2\" IdBody=\"1\"", squareBody(8), "A") +
                             entityXml("TypeBody=\"2\" IdBody=\"2\"", squareBody(8) +
                                       "<Joints>" + entityXml("TypeBody=\"2\" IdBody=\"3\"", squareBody(4), "G") + "</Joints>", "B");
    Loaded e(entityXml("TypeBody=\"0\" IdBody=\"1\"", squareBody(16) + "<Joints>" + kids + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    ASSERT_EQ(e->children.size(), 2u);
    EXPECT_EQ(e->findBodyByID(1), e->getBody());
    EXPECT_EQ(e->findBodyByID(2), e->children[1]->getBody());
    EXPECT_EQ(e->findBodyByID(3), e->children[1]->children[0]->getBody()) << "depth first";
    EXPECT_EQ(e->findBodyByID(9), nullptr);
    EXPECT_EQ(e->children[0]->findBodyByID(1), e->children[0]->getBody());
}

// Every polygon the filter lets through is built and simulated by Box2D without tripping its
// assertions (hull, centroid, time of impact): content can hold any number.
TEST(PolygonFilter, WhatPassesBox2DBuildsAndSteps) {
    // The limits are tested from both sides. A coordinate of 1000 passes and 1001 fails; a strip
    // of 125 by 0.25, 500 times as long as thick, passes, while 100 by 0.001, at 100000 times,
    // fails.
    const struct {
        const char* name;
        std::vector<b2Vec2> points;
        bool valid;
    } cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"long thin platform", {{0, 0}, {125, 0}, {125, 0.25f}, {0, 0.25f}}, true},
        {"at the size limit", {{-1000, -1000}, {1000, -1000}, {1000, 1000}}, true},
        {"one vertex at 1e10", {{0, 0}, {1, 0}, {1e10f, 1}}, false},
        {"one vertex at 1e38", {{0, 0}, {1, 0}, {1, 1}, {0, 1e38f}}, false},
        {"beyond the size limit", {{0, 0}, {1001, 0}, {0, 1}}, false},
        {"sliver far longer than thick", {{0, 0}, {100, 0}, {100, 0.001f}}, false},
    };
    for (const auto& c : cases) {
        const bool valid = cIdolFilter::isValidPolygon(c.points.data(), int(c.points.size()));
        EXPECT_EQ(valid, c.valid) << c.name;
        // A rejected polygon must not reach Set below, where it could trip a Box2D assertion and
        // end the whole test program.
        if (!valid) continue;
        b2World world(b2Vec2(0, -20));
        // A default b2BodyDef describes a static body, so the polygon stays in place and can be
        // built with zero density.
        b2BodyDef ground;
        b2Body* floor = world.CreateBody(&ground);
        b2PolygonShape poly;
        poly.Set(c.points.data(), int(c.points.size()));
        floor->CreateFixture(&poly, 0.f);
        b2BodyDef ball;
        ball.type = b2_dynamicBody;
        // At this speed the ball moves much further in a step than its own diameter of 0.4, so
        // meeting the polygon takes Box2D's time of impact code and not just an overlap test.
        ball.bullet = true;
        ball.position.Set(0.5f, 30.f);
        ball.linearVelocity.Set(0, -500.f);
        b2CircleShape circle;
        circle.m_radius = 0.2f;
        world.CreateBody(&ball)->CreateFixture(&circle, 1.f);
        // Box2D caps movement at 2 units a step, so 30 steps allow up to 60, enough for the ball
        // to get down from 30 to the shape.
        for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 6, 2);
    }
}
