// Drawn ropes: points, sticks and segment pictures over a rope joint.
#include <gtest/gtest.h>

#include <cmath>

#include "EntityTestUtil.h"
#include "widgets/SpriteUV.h"
#include "entities/rope/VRope.h"
#include "widgets/cPicture.h"
#include "engine/Texture2D.h"

using namespace enttest;

namespace {

// Two bodies `gapPx` apart on x, joined by a rope joint of 10 m.
struct RopeRig {
    // The world owns both bodies and the joint, so the raw pointers below hold only while the rig
    // lives.
    World w;
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    b2DistanceJoint* joint = nullptr;

    explicit RopeRig(float gapPx) {
        // A fresh b2BodyDef is static, so `a` stays put; only `b` is switched to dynamic.
        b2BodyDef d;
        d.position.Set(10.f, 10.f);
        a = w.world.CreateBody(&d);
        d.type = b2_dynamicBody;
        // Positions are in metres at 32 px each: a gap of 100 px is 3.125 m, and `a` at 10 m
        // stands at 320 px.
        d.position.Set(10.f + gapPx / 32.f, 10.f);
        b = w.world.CreateBody(&d);
        b2DistanceJointDef j;
        j.bodyA = a;
        j.bodyB = b;
        // With no stiffness set, any distance from 0 to 10 m (320 px) is allowed, so the joint
        // itself does not dictate the gap a test picks.
        j.minLength = 0.f;
        j.maxLength = j.length = 10.f;
        joint = static_cast<b2DistanceJoint*>(w.world.CreateJoint(&j));
    }
};

// A deferred template picture with a texture rectangle 8 px high.
cPicture* ropeTemplate() {
    cPicture* p = cPicture::create();
    p->deferred = true;
    // Only the height of 8 survives into the segments; each segment sets its own width, such as 25
    // for a 100 px gap.
    p->rect = engine::Rect(0, 0, 16, 8);
    return p;
}

}  // namespace

// One point is made per full 20 px of gap, so 100 px gives 5 points and 4 sticks. The picture
// width divides the whole gap (100 / 4 = 25), while the sticks divide 0.9 of it (90 / 4 = 22.5).
TEST(Rope, HundredPixelsGiveFivePointsFourSticksAndFourPictures) {
    RopeRig rig(100.f);
    VRope* rope = new VRope(rig.joint, ropeTemplate());
    EXPECT_EQ(rope->getPointCount(), 5);
    ASSERT_EQ(rope->getPoints().size(), 5u);
    ASSERT_EQ(rope->getSticks().size(), 4u);
    for (const auto& s : rope->getSticks()) EXPECT_NEAR(s->getNaturalLength(), 22.5f, 1e-4f);
    EXPECT_NEAR(rope->getPoints().back()->x, 320.f + 90.f, 1e-3f) << "the chain spans 0.9 of the gap";
    EXPECT_FLOAT_EQ(rope->getPoints().front()->x, 320.f);
    ASSERT_EQ(rope->getSegmentPictures().size(), 4u);
    for (cPicture* seg : rope->getSegmentPictures()) {
        EXPECT_EQ(seg->getParent(), rope);
        EXPECT_EQ(seg->rect, engine::Rect(0, 0, 25.f, 8.f)) << "segment width w = 100 / 4";
    }
    // The first segment lies between points 0 and 1, turned from B towards A.
    SpriteUV* s0 = rope->getSegmentPictures()[0]->sprite;
    ASSERT_NE(s0, nullptr);
    // A segment sits at the middle of its stick: points at 320 and 342.5 give 331.25.
    EXPECT_NEAR(s0->getPositionX(), 320.f + 11.25f, 1e-3f);
    // 180 and -180 are the same turn, so the sign is dropped before comparing.
    EXPECT_NEAR(std::fabs(s0->getRotation()), 180.f, 1e-3f);
    rope->release();
    drainPool();
}

TEST(Rope, ShortRopes) {
    struct Case { float gap; int points; };
    // The gaps sit around the 20 px steps: 39 still gives one point, 40 is the first to give two
    // and so a stick, and 19 and 0 give none.
    for (Case c : {Case{39.f, 1}, Case{19.f, 0}, Case{0.f, 0}, Case{40.f, 2}}) {
        RopeRig rig(c.gap);
        VRope* rope = new VRope(rig.joint, ropeTemplate());
        EXPECT_EQ(rope->getPointCount(), c.points) << c.gap;
        EXPECT_EQ(rope->getPoints().size(), size_t(c.points)) << c.gap;
        // The count is clamped at zero because 0 points would otherwise give -1, which becomes a
        // huge size_t.
        EXPECT_EQ(rope->getSticks().size(), size_t(c.points >= 2 ? c.points - 1 : 0)) << c.gap;
        EXPECT_EQ(rope->getSegmentPictures().size(), rope->getSticks().size()) << c.gap;
        // A single point has zero segments, so a division by the segment count would show up here
        // as infinity or NaN.
        for (const auto& p : rope->getPoints()) EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y)) << c.gap;
        // Stepping and drawing must also cope with empty point and stick lists.
        rope->updateWithPreIntegratedGravity(1.f / 60.f, 0.f, -10.f);
        rope->updateSprites();
        rope->release();
    }
    drainPool();
}

// A null template leaves the points and sticks as usual but adds no child pictures, so
// updateSprites has to run with sticks that have no matching segment.
TEST(Rope, WithoutPictureItIsSimulatedButNotDrawn) {
    RopeRig rig(100.f);
    VRope* rope = new VRope(rig.joint, nullptr);
    EXPECT_EQ(rope->getSticks().size(), 4u);
    EXPECT_TRUE(rope->getSegmentPictures().empty());
    EXPECT_EQ(rope->getChildrenCount(), 0u);
    rope->updateWithPreIntegratedGravity(1.f / 60.f, 0.f, 0.f);
    rope->updateSprites();
    rope->release();
}

TEST(Rope, StepPinsTheEndsAndRelaxesTheSticks) {
    RopeRig rig(100.f);
    VRope* rope = new VRope(rig.joint, ropeTemplate());
    // Move the free body away: the anchors are now 160 px apart.
    rig.b->SetTransform(b2Vec2(15.f, 10.f), 0.f);
    // Gravity is zero, so only pinning and relaxing move the points. The sticks want 4 * 22.5 = 90
    // px but span 160, which pulls both ends inwards from 320 and 480.
    rope->updateWithPreIntegratedGravity(1.f / 60.f, 0.f, 0.f);
    const auto& pts = rope->getPoints();
    // The end points took part in the relaxation after being pinned.
    EXPECT_GT(pts.front()->x, 320.f);
    EXPECT_LT(pts.back()->x, 480.f);
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_GT(pts[i]->x, pts[i - 1]->x);
    // Pinned again at the start of the next step, with no velocity at the ends.
    rope->updateWithPoints(engine::Vec2(320.f, 320.f), engine::Vec2(480.f, 320.f), 0.f, 0.f);
    // Has to follow the step: it copies the current point positions into the pictures, which would
    // otherwise still show the earlier lengths.
    rope->updateSprites();
    // A stretched stick shows a longer strip of the texture, not a wider one.
    for (size_t i = 0; i < rope->getSticks().size(); ++i) {
        const VPoint* a = rope->getSticks()[i]->getPointA();
        const VPoint* b = rope->getSticks()[i]->getPointB();
        cPicture* seg = rope->getSegmentPictures()[i];
        // The width follows the current distance between the points, not the stick's natural
        // length.
        EXPECT_NEAR(seg->rect.size.width, std::hypot(a->x - b->x, a->y - b->y), 1e-3f);
        EXPECT_FLOAT_EQ(seg->rect.size.height, 8.f);
        EXPECT_EQ(seg->sprite->getTextureRect(), seg->rect);
        EXPECT_NEAR(seg->sprite->getPositionX(), (a->x + b->x) * 0.5f, 1e-3f);
    }
    rope->release();
    drainPool();
}

// Velocity is not stored but is the difference between the current and the old position. Gravity
// shifts y from 10 to 9 and leaves the old value at 10, so each later update repeats the step of
// -1: 8, then 7.
TEST(Rope, VerletPointsKeepTheirVelocity) {
    VPoint p;
    p.setPos(10.f, 10.f);
    p.update();
    EXPECT_FLOAT_EQ(p.x, 10.f) << "a placed point is at rest";
    p.applyGravityxdt(0.f, 1.f);
    EXPECT_FLOAT_EQ(p.y, 9.f);
    p.update();
    EXPECT_FLOAT_EQ(p.y, 8.f);
    EXPECT_FLOAT_EQ(p.oldY, 9.f);
    p.update();
    EXPECT_FLOAT_EQ(p.y, 7.f);
}

TEST(Rope, StickRelaxesHalfwayFromBothEndsAndSurvivesCoincidingPoints) {
    VPoint a, b;
    a.setPos(0.f, 0.f);
    b.setPos(10.f, 0.f);
    // The stick takes its natural length, 10, from where the points stand now, so they must be
    // placed before it is built.
    VStick s(&a, &b);
    b.x = 14.f;
    // The stick is 14 long, 4 too many; each end gives up half, so a goes to 2 and b to 12.
    s.contract();
    EXPECT_FLOAT_EQ(a.x, 2.f);
    EXPECT_FLOAT_EQ(b.x, 12.f);
    b.x = a.x;
    b.y = a.y;
    // The distance is now 0, which leaves no direction to push along; dividing by it would spread
    // NaN through the chain.
    s.contract();
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(b.x));
}

TEST(Rope, EntityDrawsItsRopeJointWithTheChildsRopePicture) {
    const std::string lib = "<AnimateLib><r Name=\"rope\"><Picture Texture=\"\" Rect=\"0 0 16 6\"/></r></AnimateLib>";
    // The child sits 100 px from its parent, hence the four segments below. The joint length of 4
    // m is 128 px, so the rope starts slack and the body can fall.
    const std::string child = entityXml("TypeBody=\"2\" JointType=\"10\" DrawRope=\"true\" Pos=\"100 0\" Density=\"1\" GravityScale=\"1\"",
                                        squareBody(8) + lib + "<JointSetting ConnectIdBody=\"0\" Length=\"4\"/>", "C");
    Loaded e(entityXml("TypeBody=\"0\" Pos=\"320 320\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    ASSERT_EQ(e->ropes.size(), 1u);
    VRope* rope = e->ropes[0];
    EXPECT_EQ(rope->getParent(), e->picture);
    EXPECT_EQ(rope->getJoint(), e->joints[0]);
    EXPECT_EQ(rope->getSegmentPictures().size(), 4u);
    float dt = 1.f / 60.f;
    for (int i = 0; i < 30; ++i) {
        e->math_move(dt);
        w.step();
        e->updatePicturePos(engine::Rect(0, 0, 1334, 750));
    }
    // Box2D reports the anchor in metres; the rope's points are in pixels.
    const b2Vec2 anchorB = 32.f * e->joints[0]->GetAnchorB();
    // The chain follows the falling body; its last point was pinned on the anchor this step.
    EXPECT_LT(rope->getPoints().back()->y, 320.f);
    // The margin is wide because relaxation pulls the end point off the anchor after pinning it.
    EXPECT_NEAR(rope->getPoints().back()->y, anchorB.y, 40.f);

    // Box2D frees the joints here, so the rope must drop its pointer; the rope itself lives on and
    // is still moved and drawn below.
    e->destroy_all_joints(&w.world);
    EXPECT_EQ(rope->getJoint(), nullptr);
    e->math_move(dt);  // no joint to follow: the rope stays as it is
    e->updatePicturePos(engine::Rect(0, 0, 1334, 750));
    drainPool();
}

// The joint is made either way; only the DrawRope attribute decides whether a rope is added for
// it.
TEST(Rope, RopeJointWithoutDrawRopeHasNoRope) {
    const std::string child = entityXml("TypeBody=\"2\" JointType=\"10\" Pos=\"100 0\"",
                                        squareBody(8) + "<JointSetting ConnectIdBody=\"0\" Length=\"4\"/>", "C");
    Loaded e(entityXml("TypeBody=\"0\" Pos=\"320 320\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    EXPECT_TRUE(e->ropes.empty());
    EXPECT_EQ(e->joints.size(), 1u);
}

TEST(Rope, SegmentsTileTheRopeTexture) {
    const std::string tex = std::string(EGG_SOURCE_DIR) + "/tests/entities/data/rope.png";
    const std::string lib = "<AnimateLib><r Name=\"rope\"><Picture Texture=\"" + tex +
                            "\" Rect=\"0 0 8 6\"/></r></AnimateLib>";
    const std::string child = entityXml("TypeBody=\"2\" JointType=\"10\" DrawRope=\"true\" Pos=\"160 0\"",
                                        squareBody(8) + lib + "<JointSetting ConnectIdBody=\"0\" Length=\"6\"/>", "C");
    Loaded e(entityXml("TypeBody=\"0\" Pos=\"320 320\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    ASSERT_EQ(e->ropes.size(), 1u);
    VRope* rope = e->ropes[0];
    ASSERT_EQ(rope->getSegmentPictures().size(), 7u);  // 160 px: 8 points
    float dt = 1.f / 60.f;
    e->math_move(dt);
    e->updatePicturePos(engine::Rect(0, 0, 1334, 750));
    for (cPicture* seg : rope->getSegmentPictures()) {
        ASSERT_NE(seg->sprite, nullptr);
        engine::Texture2D* t = seg->sprite->getTexture();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), 8);
        // The strip is wider than the 8 px image, so the texture must wrap; clamping would smear
        // its edge column along the rope.
        EXPECT_EQ(t->getWrapS(), engine::Texture2D::Wrap::Repeat);
        EXPECT_EQ(t->getWrapT(), engine::Texture2D::Wrap::Repeat);
        EXPECT_EQ(t->getMagFilter(), engine::Texture2D::Filter::Linear);
        // Longer than the texture: the strip repeats it instead of stretching it.
        EXPECT_GT(seg->sprite->getTextureRect().size.width, 8.f);
        EXPECT_FLOAT_EQ(seg->sprite->getTextureRect().size.height, 6.f);
        EXPECT_FLOAT_EQ(seg->sprite->getScaleX(), 1.f);
    }
    drainPool();
}
