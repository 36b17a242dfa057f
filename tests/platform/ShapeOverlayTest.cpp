// The physics overlay: every fixture and joint of a world drawn by the game's renderer.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "platform/headless/OverlayPen.h"
#include "platform/headless/ShapeOverlay.h"
#include "support/EggRun.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

namespace {

// One body of each kind of shape in a 320 x 160 px world (metres = px / 32).
struct SmallWorld {
    b2World world{b2Vec2(0.f, -10.f)};
    b2Body* ground = nullptr;
    b2Body* ball = nullptr;
    SmallWorld() {
        b2BodyDef def;
        ground = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1.f, 0.5f, b2Vec2(2.f, 1.f), 0.f);  // 32..96 x 16..48 px
        ground->CreateFixture(&box, 0.f);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(0.5f, 4.f), b2Vec2(9.f, 4.f));  // y = 128 px
        ground->CreateFixture(&edge, 0.f);
        b2PolygonShape sensorBox;
        sensorBox.SetAsBox(0.5f, 0.5f, b2Vec2(8.f, 1.f), 0.f);  // 240..272 x 16..48 px
        b2FixtureDef sensor;
        sensor.shape = &sensorBox;
        sensor.isSensor = true;
        ground->CreateFixture(&sensor);
        def.type = b2_dynamicBody;
        def.position.Set(5.f, 2.f);  // 160, 64 px
        def.allowSleep = false;
        ball = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 1.f;  // 32 px
        ball->CreateFixture(&circle, 1.f);
        b2RevoluteJointDef joint;
        joint.Initialize(ground, ball, b2Vec2(5.f, 2.f));
        world.CreateJoint(&joint);
    }
};

// World pixels onto a 320 x 160 frame, y up.
engine::Frame drawn(const b2World& world) {
    engine::Renderer renderer;
    engine::AffineTransform t;
    t.d = -1.f;
    t.ty = 160.f;
    renderer.begin(t);
    engine::Frame frame;
    frame.resize(320, 160);
    {
        OverlayPen pen(renderer, 1.f, 1.f);
        ShapeOverlay::draw(world, engine::AffineTransform::identity(), pen);
        renderer.render(frame, engine::Color4B(0, 0, 0, 255));
    }
    return frame;
}

bool is(const engine::Color4B& c, const engine::Color4B& want) {
    return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
}

// Design point (x, y up) to a frame pixel.
engine::Color4B px(const engine::Frame& f, float x, float y) { return f.pixel(int(x), 159 - int(y)); }

}  // namespace

TEST(ShapeOverlay, EveryKindOfFixtureAndTheJointAreDrawn) {
    SmallWorld w;
    const engine::Frame f = drawn(w.world);
    struct Probe {
        const char* what;
        float x, y;
        engine::Color4B colour;
    };
    const Probe probes[] = {
        {"static box, bottom edge", 64.f, 16.f, ShapeOverlay::kStatic},
        {"static box, left edge", 32.f, 32.f, ShapeOverlay::kStatic},
        {"edge shape", 200.f, 128.f, ShapeOverlay::kStatic},
        {"sensor, top edge", 256.f, 48.f, ShapeOverlay::kSensor},
        {"circle, top", 160.f, 96.f, ShapeOverlay::kDynamic},
        {"circle, left", 128.f, 64.f, ShapeOverlay::kDynamic},
        {"joint anchor", 160.f, 64.f, ShapeOverlay::kJoint},
    };
    for (const Probe& p : probes) {
        const engine::Color4B c = px(f, p.x, p.y);
        EXPECT_TRUE(is(c, p.colour)) << p.what << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // Inside a shape stays clear: outlines, not fills.
    EXPECT_TRUE(is(px(f, 64.f, 32.f), engine::Color4B(0, 0, 0, 255)));
    EXPECT_EQ(ShapeOverlay::fixtureCount(w.world), 4);
}

TEST(ShapeOverlay, SleepingBodiesAreGrey) {
    SmallWorld w;
    w.ball->SetSleepingAllowed(true);
    w.ball->SetAwake(false);
    const engine::Frame f = drawn(w.world);
    EXPECT_TRUE(is(px(f, 160.f, 96.f), ShapeOverlay::kAsleep));
}

// Level 1:1 as Box2D has it: every fixture of its bodies over the level (egg map --shapes).
TEST(ShapeOverlay, LevelGolden) {
    TempDir dir("egg_shapes");
    const std::string out = (dir.path() / "s.png").string();
    EggResult r = runEgg("map --content " + shellQuote(EGG_SOURCE_DIR "/content") + " 1:1 " + shellQuote(out) +
                         " --scale 0.25 --shapes --no-background --no-kinds --no-links --no-start");
    ASSERT_EQ(r.status, 0) << r.output;
    engine::Frame picture;
    ASSERT_TRUE(golden::loadPNG(out, picture));
    EXPECT_TRUE(golden::matches(picture, "shapes_w1_l01", golden::Tolerance{8, 0.004}));
}
