// Joint children: placement, and the behaviour each joint type gives in a real world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EntityTestUtil.h"

using namespace enttest;

namespace {

// A static parent at (320, 320) px (10, 10 m) with one dynamic child described by
// `childSetting` / `jointSetting`.
std::string parentWithChild(const std::string& childSetting, const std::string& jointSetting,
                            const std::string& parentSetting = "Angle=\"0\"") {
    // childSetting goes after the shared attributes, so each test adds its own JointType, Pos and
    // Angle there. jointSetting follows ConnectIdBody 0, which makes the parent the target. The
    // parent is given no IdBody here, so the match relies on 0 being its default id.
    const std::string child = entityXml("TypeBody=\"2\" Density=\"1\" GravityScale=\"1\" " + childSetting,
                                        squareBody(8) + "<JointSetting ConnectIdBody=\"0\" " + jointSetting + "/>", "C");
    // The child is nested in Joints, so it becomes children[0] of the loaded entity. TypeBody 0
    // makes the parent static, so whatever movement a test measures belongs to the child.
    return entityXml("TypeBody=\"0\" Pos=\"320 320\" " + parentSetting, squareBody(16) + "<Joints>" + child + "</Joints>");
}

// Box2D returns both anchors in world coordinates, so this is a length in metres. It is the
// joint's positional error for a revolute joint and the current rope or rod length for a distance
// joint.
float anchorDistance(b2Joint* j) { return (j->GetAnchorA() - j->GetAnchorB()).Length(); }

}  // namespace

// Traced through: the parent's anchor is 32 px, or 1 m, to its right, at x = 11 m. The child's
// anchor is 16 px, or 0.5 m, left of its own centre, so the centre must sit at 11.5 m for the two
// to meet. The Pos of 500 500 has no effect on the result.
TEST(EntityJoints, NonRopeChildrenAreMovedUntilTheAnchorsMeet) {
    Loaded e(parentWithChild("JointType=\"1\" Pos=\"500 500\"", "LocalAnchorA=\"32 0\" LocalAnchorB=\"-16 0\""));
    World w;
    e->create_phisic_obj(&w.world);
    b2Body* child = e->children[0]->getBody();
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->GetPosition().x, 11.5f);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 10.f);
    ASSERT_EQ(e->joints.size(), 1u);
    // No step has been run, so the anchors meet through placement and not through the solver
    // pulling them together.
    EXPECT_NEAR(anchorDistance(e->joints[0]), 0.f, 1e-5f);
}

// Here Pos counts as an offset from the parent: 64 px and -32 px are 2 m and -1 m, which takes
// (10, 10) to (12, 9). LocalAnchorA does not move the child, unlike in the test above. A rope is
// built as a Box2D distance joint with slack, hence the type check.
TEST(EntityJoints, RopeChildrenKeepTheirOffsetFromTheParent) {
    Loaded e(parentWithChild("JointType=\"10\" Pos=\"64 -32\"", "Length=\"5\" LocalAnchorA=\"32 0\""));
    World w;
    e->create_phisic_obj(&w.world);
    b2Body* child = e->children[0]->getBody();
    EXPECT_FLOAT_EQ(child->GetPosition().x, 12.f);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 9.f);
    ASSERT_EQ(e->joints.size(), 1u);
    EXPECT_EQ(e->joints[0]->GetType(), e_distanceJoint);
}

// The reference is the child's angle minus the parent's: 75 - 30 = 45 degrees. The ReferenceAngle
// of 10 in the description is ignored for this joint type. Box2D measures the joint angle from the
// reference, so the joint starts at 0 even though the bodies are turned. The factor 0.017453292 is
// pi / 180.
TEST(EntityJoints, RevoluteReferenceAngleIsTakenFromTheBodies) {
    Loaded e(parentWithChild("JointType=\"1\" Angle=\"75\"", "ReferenceAngle=\"10\"", "Angle=\"30\""));
    World w;
    e->create_phisic_obj(&w.world);
    ASSERT_EQ(e->joints.size(), 1u);
    auto* j = static_cast<b2RevoluteJoint*>(e->joints[0]);
    EXPECT_NEAR(j->GetReferenceAngle(), 45.f * 0.017453292f, 1e-5f);
    EXPECT_NEAR(j->GetJointAngle(), 0.f, 1e-5f);
}

// The limits of 10 degrees are given but switched off. If they applied, the joint would stop at
// about 0.17 rad, so reaching 2 rad also shows that EnableLimit is respected.
TEST(EntityJoints, RevoluteMotorTurnsTheChildAtItsSpeed) {
    Loaded e(parentWithChild("JointType=\"1\"",
                             "EnableMotor=\"1\" MotorSpeed=\"2\" MaxMotorTorque=\"10000\" "
                             "EnableLimit=\"0\" LowerAngle=\"-10\" UpperAngle=\"10\""));
    World w;
    e->create_phisic_obj(&w.world);
    w.step(60);
    auto* j = static_cast<b2RevoluteJoint*>(e->joints[0]);
    EXPECT_TRUE(j->IsMotorEnabled());
    EXPECT_NEAR(j->GetJointSpeed(), 2.f, 0.05f);
    EXPECT_NEAR(j->GetJointAngle(), 2.f, 0.1f) << "one second at 2 rad/s";
}

// The angles are converted from degrees, so 45 becomes about 0.785 rad. At 5 rad/s the motor gets
// there in roughly 0.16 s, and the rest of the two seconds checks that the limit holds against the
// motor.
TEST(EntityJoints, RevoluteLimitIsInDegrees) {
    Loaded e(parentWithChild("JointType=\"1\"",
                             "EnableLimit=\"1\" LowerAngle=\"-30\" UpperAngle=\"45\" EnableMotor=\"1\" "
                             "MotorSpeed=\"5\" MaxMotorTorque=\"10000\""));
    World w;
    e->create_phisic_obj(&w.world);
    w.step(120);
    auto* j = static_cast<b2RevoluteJoint*>(e->joints[0]);
    EXPECT_NEAR(j->GetUpperLimit(), 45.f * 0.017453292f, 1e-5f);
    EXPECT_NEAR(j->GetJointAngle(), 45.f * 0.017453292f, 0.02f) << "the motor pushes against the upper limit";
}

// The attributes called LowerAngle and UpperAngle are distances for a prismatic joint. With the
// axis along y and gravity pulling towards negative y, the child slides from y = 10 to 10 - 1.5 =
// 8.5. Converting the limits as for a revolute joint would shrink the travel to about 0.03 m.
TEST(EntityJoints, PrismaticLimitStopsTheSlide) {
    Loaded e(parentWithChild("JointType=\"2\"", "Axis=\"0 1\" EnableLimit=\"true\" LowerAngle=\"-1.5\" UpperAngle=\"1\""));
    World w;
    e->create_phisic_obj(&w.world);
    ASSERT_EQ(e->joints.size(), 1u);
    auto* j = static_cast<b2PrismaticJoint*>(e->joints[0]);
    EXPECT_FLOAT_EQ(j->GetLowerLimit(), -1.5f) << "metres, not converted";
    w.step(120);
    b2Body* child = e->children[0]->getBody();
    EXPECT_NEAR(child->GetPosition().y, 10.f - 1.5f, 0.02f) << "gravity slides it down to the lower limit";
    EXPECT_NEAR(child->GetPosition().x, 10.f, 1e-3f) << "only along the axis";
}

// The axis is horizontal, so gravity has no part along it and the joint carries the weight. The
// motor alone sets the speed, given in m/s, and MaxMotorTorque acts as a force limit in newtons.
TEST(EntityJoints, PrismaticMotorDrivesUpToItsForce) {
    Loaded e(parentWithChild("JointType=\"2\"",
                             "Axis=\"1 0\" EnableMotor=\"1\" MotorSpeed=\"1\" MaxMotorTorque=\"1000\""));
    World w;
    e->create_phisic_obj(&w.world);
    w.step(60);
    EXPECT_NEAR(e->children[0]->getBody()->GetLinearVelocity().x, 1.f, 0.05f);
}

TEST(EntityJoints, RopeGoesSlackButNeverGetsLongerThanItsLength) {
    // Child 2 m below the parent, rope of 4 m: it falls freely, then hangs at 4 m.
    Loaded e(parentWithChild("JointType=\"10\" Pos=\"0 -64\"", "Length=\"4\""));
    World w;
    e->create_phisic_obj(&w.world);
    b2Joint* j = e->joints[0];
    b2Body* child = e->children[0]->getBody();
    // A fall speed of 4 m/s after 0.2 s means the test world's gravity is 20 m/s². In that time
    // the child drops about 0.4 m, so the anchors are roughly 2.4 m apart and the 4 m rope is
    // still loose.
    w.step(12);  // 0.2 s: still slack, so no pull
    EXPECT_NEAR(child->GetLinearVelocity().y, -4.f, 0.05f) << "free fall: the rope does not pull while slack";
    EXPECT_LT(anchorDistance(j), 4.f);
    // The maximum is taken over each step, because the jerk when the rope first goes taut is the
    // moment it could overstretch. Looking at the final distance alone would miss that.
    float longest = 0.f;
    for (int i = 0; i < 300; ++i) {
        w.step();
        longest = std::max(longest, anchorDistance(j));
    }
    EXPECT_LE(longest, 4.f + 0.02f);
    EXPECT_NEAR(anchorDistance(j), 4.f, 0.02f) << "hangs taut";

    // Pushed up towards the parent, the rope does not push back.
    child->SetLinearVelocity(b2Vec2(0.f, 8.f));
    // After 9 steps, 0.15 s, gravity has taken 3 m/s off the 8 m/s push and the child has risen
    // about 0.95 m. The distance is then near 3.05 m. A rigid rod would have kept it at 4 m.
    w.step(9);
    EXPECT_LT(anchorDistance(j), 3.5f);
}

// Type 3 without a frequency gives a rod. The child is first placed with its anchors together, at
// distance 0, so the solver has to push it out to 2 m before the length can be judged.
TEST(EntityJoints, RigidDistanceJointHoldsItsLength) {
    Loaded e(parentWithChild("JointType=\"3\"", "Length=\"2\" LocalAnchorB=\"0 0\""));
    World w;
    e->create_phisic_obj(&w.world);
    b2Joint* j = e->joints[0];
    auto* d = static_cast<b2DistanceJoint*>(j);
    // Equal minimum and maximum lengths are what make a Box2D distance joint rigid. A rope leaves
    // a gap between them.
    EXPECT_FLOAT_EQ(d->GetMinLength(), d->GetMaxLength());
    w.step(30);  // pushed out from the meeting anchors to its length
    // The sideways speed makes the child swing, so the length is tested under a changing load and
    // not just at rest. The extremes are collected from here on, after the first push out to 2 m.
    e->children[0]->getBody()->SetLinearVelocity(b2Vec2(5.f, 0.f));
    float lo = 1e9f, hi = 0.f;
    for (int i = 0; i < 240; ++i) {
        w.step();
        lo = std::min(lo, anchorDistance(j));
        hi = std::max(hi, anchorDistance(j));
    }
    EXPECT_NEAR(lo, 2.f, 0.03f);
    EXPECT_NEAR(hi, 2.f, 0.03f);
}

// A FrequencyHz above 0 turns the same type 3 into a spring. A mass hanging on a 1 Hz spring sinks
// by gravity / (2 pi f)², here 20 / 39.5, or about 0.5 m. The child therefore swings around 2.5 m
// and not around Length.
TEST(EntityJoints, SoftDistanceJointIsASpring) {
    Loaded e(parentWithChild("JointType=\"3\"", "Length=\"2\" FrequencyHz=\"1\" DampingRatio=\"0.1\""));
    World w;
    e->create_phisic_obj(&w.world);
    b2Joint* j = e->joints[0];
    auto* d = static_cast<b2DistanceJoint*>(j);
    EXPECT_GT(d->GetStiffness(), 0.f);
    EXPECT_GT(d->GetDamping(), 0.f);
    float lo = 1e9f, hi = 0.f;
    for (int i = 0; i < 240; ++i) {
        w.step();
        // The first second, one period at 1 Hz, is skipped. It contains the initial travel from
        // distance 0, which would make hi - lo large even without any oscillation.
        if (i > 60) {
            lo = std::min(lo, anchorDistance(j));
            hi = std::max(hi, anchorDistance(j));
        }
    }
    EXPECT_GT(hi - lo, 0.3f) << "it oscillates";
    EXPECT_GT(hi, 2.3f) << "gravity stretches it beyond its length";
}

TEST(EntityJoints, WheelWeldAndMotorJoints) {
    struct Case { const char* child; const char* joint; b2JointType type; };
    // Each row is a child setting, its joint setting and the Box2D type expected from them. A weld
    // and a motor joint use the 90 degrees of ReferenceAngle as given, while a revolute joint
    // replaces it with the angle between the bodies.
    const Case cases[] = {
        {"JointType=\"7\"", "Axis=\"0 1\" FrequencyHz=\"4\" DampingRatio=\"0.7\" EnableMotor=\"1\" MotorSpeed=\"3\" MaxMotorTorque=\"50\"", e_wheelJoint},
        {"JointType=\"8\"", "ReferenceAngle=\"90\" FrequencyHz=\"0\"", e_weldJoint},
        {"JointType=\"11\"", "ReferenceAngle=\"90\" MotorSpeed=\"500\" MaxMotorTorque=\"500\"", e_motorJoint},
    };
    for (const Case& c : cases) {
        Loaded e(parentWithChild(c.child, c.joint));
        World w;
        e->create_phisic_obj(&w.world);
        ASSERT_EQ(e->joints.size(), 1u) << c.child;
        EXPECT_EQ(e->joints[0]->GetType(), c.type) << c.child;
        w.step(120);
        b2Body* child = e->children[0]->getBody();
        // static_cast does not check the joint's real type, so the cast must follow c.type. A new
        // row needs its own case here, or it falls into default and gets no check beyond its type.
        switch (c.type) {
        case e_wheelJoint: {
            auto* j = static_cast<b2WheelJoint*>(e->joints[0]);
            EXPECT_GT(j->GetStiffness(), 0.f);
            EXPECT_NEAR(j->GetJointAngularSpeed(), 3.f, 0.1f);
            EXPECT_LT(child->GetPosition().y, 10.f) << "the spring sags under the weight";
            break;
        }
        case e_weldJoint:
            EXPECT_NEAR(static_cast<b2WeldJoint*>(e->joints[0])->GetReferenceAngle(), 1.5707963f, 1e-5f);
            EXPECT_NEAR(child->GetAngle(), 1.5707963f, 0.02f) << "welded at the reference angle";
            break;
        case e_motorJoint: {
            auto* j = static_cast<b2MotorJoint*>(e->joints[0]);
            EXPECT_FLOAT_EQ(j->GetMaxForce(), 500.f);
            // Nothing in the description sets the correction factor, and 0.3 is Box2D's own
            // default.
            EXPECT_FLOAT_EQ(j->GetCorrectionFactor(), 0.3f);
            EXPECT_NEAR(child->GetAngle(), 1.5707963f, 0.05f) << "driven to the angular offset";
            break;
        }
        default:
            break;
        }
    }
}

TEST(EntityJoints, UnknownTypeOrMissingTargetMakesNoJoint) {
    struct Case { const char* child; const char* joint; };
    // The first three rows have a type that makes no joint, and the last two have a usable type
    // but no body to connect to. In the fourth row no entity has id 7, and in the fifth the one
    // body with id 5 is the child itself.
    const Case cases[] = {
        {"JointType=\"4\"", ""},
        {"JointType=\"42\"", ""},
        {"JointType=\"0\"", ""},
        {"JointType=\"1\"", "ConnectIdBody=\"7\""},
        {"JointType=\"1\" IdBody=\"5\"", "ConnectIdBody=\"5\""},  // only itself: no joint to itself
    };
    for (const Case& c : cases) {
        const std::string child = entityXml(std::string("TypeBody=\"2\" Density=\"1\" GravityScale=\"1\" MaskBits=\"7\" ") + c.child,
                                            squareBody(8) + "<JointSetting " + c.joint + "/>", "C");
        Loaded e(entityXml("TypeBody=\"0\" IdBody=\"0\" Pos=\"320 320\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
        World w;
        e->create_phisic_obj(&w.world);
        // The entity's list and the world's count are both checked, so a joint created but not
        // recorded would show up. The child still gets its body: 30 steps of 1/60 s at 20 m/s²
        // give the 10 m/s expected below.
        EXPECT_TRUE(e->joints.empty()) << c.child << " " << c.joint;
        EXPECT_EQ(w.world.GetJointCount(), 0);
        w.step(30);
        EXPECT_NEAR(e->children[0]->getBody()->GetLinearVelocity().y, -10.f, 0.1f) << "falls freely";
    }
}

// Placement runs along the chain in list order. A is put 64 px, or 2 m, right of the parent at x =
// 12, then B 32 px, or 1 m, right of A at x = 13. B's place is derived from A's, so A has to be
// positioned first. The connected target becomes body A of the joint.
TEST(EntityJoints, ChildCanJoinASibling) {
    const std::string a = entityXml("TypeBody=\"2\" IdBody=\"1\" JointType=\"1\" Density=\"1\"",
                                    squareBody(8) + "<JointSetting ConnectIdBody=\"0\" LocalAnchorA=\"64 0\"/>", "A");
    const std::string b = entityXml("TypeBody=\"2\" IdBody=\"2\" JointType=\"8\" Density=\"1\"",
                                    squareBody(8) + "<JointSetting ConnectIdBody=\"1\" LocalAnchorA=\"32 0\"/>", "B");
    Loaded e(entityXml("TypeBody=\"0\" Pos=\"320 320\"", squareBody(16) + "<Joints>" + a + b + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    ASSERT_EQ(e->joints.size(), 2u);
    EXPECT_EQ(e->joints[1]->GetBodyA(), e->children[0]->getBody());
    EXPECT_FLOAT_EQ(e->children[1]->getBody()->GetPosition().x, 13.f);
}
