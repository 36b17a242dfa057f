// Particle descriptions and the particle simulation.
#include <fstream>

#include "RenderFixture.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "support/Frames.h"

using namespace engine;

namespace {

// Reads particle descriptions from XML and steps particle systems through time, checking particle
// counts, positions and recorded quads. Many tests start from one simple configuration and change
// a few fields, so the expected numbers can be worked out by hand. Time advances through direct
// update() calls, except in the last two tests, where a running scene drives the system frame by
// frame. Those use the shared Director, which the fixture resets after each test.
ParticleConfig parsed(const std::string& xml) {
    ParticleConfig c;
    // ASSERT_TRUE needs a function returning void, so a failed parse is reported here and the
    // caller goes on with whatever c holds.
    EXPECT_TRUE(ParticleConfig::parse(xml, c)) << xml;
    return c;
}

// One particle per 0.1 s, straight right at 100 units/s, living 10 s.
ParticleConfig straight() {
    ParticleConfig c;
    // Lower than rate times life (10 * 10 = 100), so the cap is reached after about 5 s, before
    // the first particle dies.
    c.maxParticles = 50;
    c.emissionRate = 10.f;
    c.life = 10.f;
    c.speed = 100.f;
    c.angle = 0.f;
    c.startSize = 4.f;
    return c;
}

}  // namespace

class ParticleTest : public rendertest::RenderTest {
protected:
    void TearDown() override {
        // The Director outlives a test, so a scene left running would carry over into the next
        // one.
        Director::getInstance().reset();
        RenderTest::TearDown();
    }
};

TEST_F(ParticleTest, DescriptionReadsEveryAttribute) {
    // Vectors and colours appear both with spaces and with commas, as either separator must be
    // accepted.
    const ParticleConfig c = parsed(
        "<Particles Texture=\"textures/spark.png\" MaxParticles=\"120\" Duration=\"0.5\" EmissionRate=\"240\""
        " Life=\"1.5\" LifeVar=\"0.25\" Speed=\"300\" SpeedVar=\"50\" Angle=\"45\" AngleVar=\"10\""
        " Gravity=\"0 -400\" PosVar=\"12, 6\" StartSize=\"20\" StartSizeVar=\"4\" EndSize=\"2\""
        " StartSpin=\"0\" EndSpin=\"360\" StartColor=\"255 200 100 255\" EndColor=\"255,0,0,0\" Blend=\"add\"/>");
    EXPECT_EQ(c.texture, "textures/spark.png");
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 240.f);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.speed, 300.f);
    EXPECT_FLOAT_EQ(c.speedVar, 50.f);
    EXPECT_FLOAT_EQ(c.angle, 45.f);
    EXPECT_FLOAT_EQ(c.angleVar, 10.f);
    EXPECT_EQ(c.gravity, Vec2(0, -400));
    EXPECT_EQ(c.posVar, Vec2(12, 6));
    EXPECT_FLOAT_EQ(c.startSize, 20.f);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4.f);
    EXPECT_FLOAT_EQ(c.endSize, 2.f);
    EXPECT_FLOAT_EQ(c.endSpin, 360.f);
    EXPECT_EQ(c.startColor, Color4B(255, 200, 100, 255));
    EXPECT_EQ(c.endColor, Color4B(255, 0, 0, 0));
    EXPECT_TRUE(c.additive);
}

TEST_F(ParticleTest, MissingAndMalformedAttributesKeepTheDefaults) {
    // Comparing with a default-built config keeps the test valid when a default value changes.
    const ParticleConfig def;
    const ParticleConfig empty = parsed("<Particles/>");
    EXPECT_EQ(empty.maxParticles, def.maxParticles);
    // A negative duration means endless emission, which the tests with an endless system rely on.
    EXPECT_FLOAT_EQ(empty.duration, -1.f);
    EXPECT_FALSE(empty.additive);
    EXPECT_EQ(empty.texture, "");
    // A word for a number, an empty value, one number where two are needed, two where a colour
    // needs more, and "nan", which common number parsers accept and which would spread into every
    // position.
    const ParticleConfig bad = parsed(
        "<Particles MaxParticles=\"lots\" Life=\"\" Gravity=\"5\" StartColor=\"1 2\" Speed=\"nan\" Blend=\"alpha\"/>");
    EXPECT_EQ(bad.maxParticles, def.maxParticles);
    EXPECT_FLOAT_EQ(bad.life, def.life);
    EXPECT_EQ(bad.gravity, def.gravity);
    EXPECT_EQ(bad.startColor, def.startColor);
    EXPECT_FLOAT_EQ(bad.speed, def.speed);
    EXPECT_FALSE(bad.additive);
    // Values out of range are brought back into it.
    const ParticleConfig wild = parsed("<Particles MaxParticles=\"1e9\" EmissionRate=\"-5\" Life=\"-1\" StartColor=\"300 -4 20 999\"/>");
    // The limit caps what a description can ask for. Colour channels are clamped too: 300 becomes
    // 255 and -4 becomes 0, where plain conversion to a byte would wrap 300 to 44.
    EXPECT_EQ(wild.maxParticles, 10000);
    EXPECT_FLOAT_EQ(wild.emissionRate, 0.f);
    EXPECT_FLOAT_EQ(wild.life, 0.f);
    EXPECT_EQ(wild.startColor, Color4B(255, 0, 20, 255));
}

TEST_F(ParticleTest, UnreadableDescriptionsCreateNoSystem) {
    const std::string dir = rendertest::tempDir();
    // Well-formed XML with another root element; the next file has a tag that is never closed.
    // Each temporary stream closes with its statement, so the files are complete before loading.
    std::ofstream(dir + "wrongroot.xml") << "<Emitter Life=\"1\"/>";
    std::ofstream(dir + "broken.xml") << "<Particles Life=\"1\"";
    for (const std::string& f : {std::string("particles/none.xml"), dir + "wrongroot.xml", dir + "broken.xml", std::string()}) {
        SCOPED_TRACE(f);
        ParticleConfig c;
        EXPECT_FALSE(ParticleConfig::load(f, c));
        EXPECT_EQ(ParticleSystem::create(f), nullptr);
    }
    // A missing texture still gives a system (drawn as flat squares).
    std::ofstream(dir + "notex.xml") << "<Particles Texture=\"textures/gone.png\" EmissionRate=\"100\"/>";
    ParticleSystem* ps = ParticleSystem::create(dir + "notex.xml");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getFile(), dir + "notex.xml");
    // Without a step there would be no particle to draw; 0.1 s at 100 per second makes ten due.
    ps->update(0.1f);
    Renderer r;
    r.begin(AffineTransform::identity());
    ps->visit(r, AffineTransform::identity());
    EXPECT_GT(r.commandCount(), 0u);
    EXPECT_EQ(r.commands()[0].texture, nullptr);
}

TEST_F(ParticleTest, EmitsAtTheRateUpToTheMaximum) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(straight());
    ASSERT_TRUE(ps->isActive());
    for (int i = 0; i < 10; ++i) ps->update(0.1f);
    // Ten steps make 1 s and so ten particles. The tolerance allows for 0.1 having no exact float
    // value, which can push one emission into the next step.
    EXPECT_NEAR(double(ps->getParticleCount()), 10.0, 1.0);
    // Brings the time to 11 s, past both the cap at 5 s and the first deaths at 10 s.
    for (int i = 0; i < 100; ++i) ps->update(0.1f);
    // Capped; once the oldest (10 s) die, each frame refills the one place that came free.
    EXPECT_LE(ps->getParticleCount(), 50u);
    EXPECT_GE(ps->getParticleCount(), 49u);
    // A burst: everything in the first frame.
    ParticleConfig burst = straight();
    burst.emissionRate = 100000.f;
    burst.maxParticles = 30;
    ParticleSystem* b = ParticleSystem::createWithConfig(burst);
    // About 1666 particles are due in this single step, far more than the 30 places.
    b->update(1.f / 60.f);
    EXPECT_EQ(b->getParticleCount(), 30u);
}

TEST_F(ParticleTest, DurationStopsEmissionAndParticlesDie) {
    ParticleConfig c = straight();
    // Lies between the fourth and fifth step of 0.1 s, so rounding cannot change which update ends
    // the emission.
    c.duration = 0.45f;
    c.life = 1.f;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    for (int i = 0; i < 5; ++i) ps->update(0.1f);
    EXPECT_FALSE(ps->isActive());
    const size_t n = ps->getParticleCount();
    EXPECT_NEAR(double(n), 5.0, 1.0);
    // At 0.6 s even the oldest particle is younger than its 1 s life, so an unchanged count shows
    // that nothing was emitted.
    ps->update(0.1f);
    EXPECT_EQ(ps->getParticleCount(), n);  // no new ones
    // Runs to 1.8 s; the last particle was born by 0.5 s and is gone by about 1.5 s.
    for (int i = 0; i < 12; ++i) ps->update(0.1f);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    // start() emits again; stopSystem() stops an endless one.
    ps->start();
    EXPECT_TRUE(ps->isActive());
    ps->update(0.25f);
    EXPECT_GT(ps->getParticleCount(), 0u);
    ParticleSystem* endless = ParticleSystem::createWithConfig(straight());
    endless->update(0.3f);
    endless->stopSystem();
    const size_t m = endless->getParticleCount();
    // One second is well within the 10 s life: stopping ends emission but leaves living particles
    // alone.
    endless->update(1.f);
    EXPECT_FALSE(endless->isActive());
    EXPECT_EQ(endless->getParticleCount(), m);
}

TEST_F(ParticleTest, AutoRemoveTakesTheFinishedSystemOffItsParent) {
    for (bool autoRemove : {true, false}) {
        Node* parent = Node::create();
        ParticleConfig c = straight();
        // Emission ends at about 0.2 s and the last particle dies by about 0.5 s, so the ten steps
        // below are enough to finish.
        c.duration = 0.2f;
        c.life = 0.3f;
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        ps->setAutoRemoveOnFinish(autoRemove);
        parent->addChild(ps);
        for (int i = 0; i < 10; ++i) {
            // Once removed, the system has no parent and is no longer stepped.
            if (ps->getParent()) ps->update(0.1f);
        }
        EXPECT_EQ(parent->getChildrenCount(), autoRemove ? 0u : 1u);
        // An endless system is never removed.
        ParticleSystem* endless = ParticleSystem::createWithConfig(straight());
        endless->setAutoRemoveOnFinish(true);
        parent->addChild(endless);
        for (int i = 0; i < 10; ++i) endless->update(0.1f);
        EXPECT_EQ(endless->getParent(), parent);
        // Nothing here retains the nodes, so their pointers must not be used after the pool is
        // cleared.
        AutoreleasePool::current().clear();
    }
}

TEST_F(ParticleTest, AngleSpeedAndGravityMoveParticles) {
    ParticleConfig c = straight();
    // One particle falls due in a step of 1 ms, and the maximum of 1 keeps later steps from adding
    // others.
    c.emissionRate = 1000.f;
    c.maxParticles = 1;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->setPosition(10, 20);
    ps->setAngle(90.f);
    // Emits the particle with almost no age, so that the next step accounts for nearly all of its
    // movement.
    ps->update(0.001f);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    ps->update(0.5f);
    const Vec2 p = ps->getParticlePosition(0);
    EXPECT_NEAR(p.x, 10.f, 0.01f);
    // Angle 90 points up: 0.501 s at 100 units/s gives 50.1 above the emitter's y of 20, while x
    // stays at 10.
    EXPECT_NEAR(p.y, 20.f + 50.1f, 0.2f);

    c.gravity = Vec2(0, -100);
    c.angle = 0.f;
    ParticleSystem* g = ParticleSystem::createWithConfig(c);
    g->update(0.001f);
    for (int i = 0; i < 10; ++i) g->update(0.1f);
    const Vec2 q = g->getParticlePosition(0);
    EXPECT_NEAR(q.x, 100.f, 1.f);
    // Each step first adds -10 to the speed and then moves for 0.1 s, giving -(1 + 2 + ... + 10) =
    // -55. The exact fall is -50, so the limits do not depend on the integration method.
    EXPECT_LT(q.y, -40.f);  // falling, semi-implicit Euler: -55
    EXPECT_GT(q.y, -60.f);
}

TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        bool followsParent, followsEmitter;
    } cases[] = {
        {ParticleSystem::PositionType::Free, false, false},
        {ParticleSystem::PositionType::Relative, true, false},
        {ParticleSystem::PositionType::Grouped, true, true},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        Node* parent = Node::create();
        parent->setPosition(100, 100);
        root->addChild(parent);
        ParticleConfig cfg = straight();
        // Without speed the particle stays where it was born, so any shift comes from the nodes.
        cfg.speed = 0.f;
        cfg.maxParticles = 1;
        cfg.emissionRate = 1000.f;
        ParticleSystem* ps = ParticleSystem::createWithConfig(cfg);
        ps->setPositionType(c.type);
        ps->setPosition(10, 0);
        parent->addChild(ps);
        ps->update(0.01f);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        // The parent moves only in x and the emitter only in y, after the particle's birth at
        // (110, 100), so each axis shows one influence. No update follows: the drawing itself must
        // apply the moves.
        parent->setPosition(200, 100);
        ps->setPosition(10, 50);
        Renderer r;
        r.begin(AffineTransform::identity());
        root->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.commandCount(), 1u);
        const QuadCommand& q = r.commands()[0];
        // Corners 0 and 3 are opposite, so their midpoint is the particle's centre.
        const Vec2 centre = (q.pos[0] + q.pos[3]) * 0.5f;
        // Free stays at (110, 100), Relative gives (210, 100) and Grouped gives (210, 150).
        const Vec2 expect(c.followsParent ? 210.f : 110.f, c.followsEmitter ? 150.f : 100.f);
        EXPECT_NEAR(centre.x, expect.x, 0.01f) << int(c.type);
        EXPECT_NEAR(centre.y, expect.y, 0.01f) << int(c.type);
    }
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ParticleConfig c = straight();
    c.angleVar = 180.f;
    c.speedVar = 50.f;
    c.lifeVar = 2.f;
    c.posVar = Vec2(20, 20);
    auto run = [&](uint32_t seed) {
        // The random sequence is shared, so it is seeded before the system exists; each run then
        // starts from the same point.
        Random::seed(seed);
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        for (int i = 0; i < 20; ++i) ps->update(0.05f);
        std::vector<float> out;
        for (size_t i = 0; i < ps->getParticleCount(); ++i) {
            out.push_back(ps->getParticlePosition(i).x);
            out.push_back(ps->getParticlePosition(i).y);
        }
        return out;
    };
    const auto a = run(42), b = run(42), d = run(43);
    // Two empty results would compare equal and prove nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, d);
}

TEST_F(ParticleTest, SystemSchedulesItsOwnUpdateInTheRunningScene) {
    Director& dir = Director::getInstance();
    Scene* scene = Scene::create();
    dir.runWithScene(scene);
    ParticleSystem* ps = ParticleSystem::createWithConfig(straight());
    // Creation alone schedules nothing; joining a scene that is already running does, so the scene
    // must be started first.
    EXPECT_FALSE(ps->isScheduled());
    scene->addChild(ps);
    EXPECT_TRUE(ps->isScheduled());
    stepFrames(2, 0.5f);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(ParticleTest, FinishedSystemLeavesTheRunningSceneSafely) {
    Director& dir = Director::getInstance();
    Scene* scene = Scene::create();
    dir.runWithScene(scene);
    ParticleConfig c = straight();
    c.duration = 0.1f;
    c.life = 0.2f;
    // Counted after the scene is running, so that only what the particle system adds can change
    // it.
    const long before = Ref::liveObjects();
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    // A full second of frames, while the system is finished after about 0.3 s. The removal happens
    // during the scene's own update, and ps must not be used afterwards.
    stepFrames(30, 1.f / 30.f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Ref::liveObjects(), before);  // removed, unscheduled and freed
    // One more frame after the system is gone shows that the scheduler no longer calls it.
    stepFrame(1.f / 30.f);
}
