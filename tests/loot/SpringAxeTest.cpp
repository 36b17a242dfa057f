// Spring boards and axes in motion.
#include <algorithm>
#include <vector>

#include "LootFixture.h"
#include "entities/loot/cEnAxe.h"
#include "entities/loot/cEnJumper.h"

namespace loottest {
namespace {

class Spring : public LootFixture {
protected:
    cEnJumper* springAt(engine::Vec2 at) { return dynamic_cast<cEnJumper*>(spawn(at, "spring", LineJumper, 0)); }
    static b2PrismaticJoint* slider(cEnJumper* s) { return static_cast<b2PrismaticJoint*>(s->joints.at(1)); }
};

TEST_F(Spring, IsBuiltWithItsZoneBaseAndSlidingPlate) {
    startLevel();
    cEnJumper* spring = springAt({2000.f, kFloorTop});
    ASSERT_NE(spring, nullptr);
    ASSERT_EQ(spring->children.size(), 2u);
    ASSERT_EQ(spring->joints.size(), 2u);
    EXPECT_EQ(spring->joints[1]->GetType(), e_prismaticJoint);
    EXPECT_FLOAT_EQ(slider(spring)->GetMaxMotorForce(), cEnJumper::kRestForce);
    frames(30);
    // At rest the plate stands above the zone: nothing counted, nothing pressed.
    EXPECT_EQ(spring->kindCounter, 0);
    EXPECT_FALSE(spring->compressed);
    EXPECT_EQ(plays("loot_jump"), 0);
}

TEST_F(Spring, PlaysItsSoundOncePerCompressionAndThrowsTheLoadUp) {
    startLevel();
    moveSkull({300.f, kFloorTop + 22.f});
    cEnJumper* spring = springAt({2000.f, kFloorTop});
    ASSERT_NE(spring, nullptr);
    cEntity* weight = spawn({2024.f, kFloorTop + 80.f}, "weight", LineEntity, 0);
    ASSERT_NE(weight, nullptr);

    int compressions = 0;
    int pressedFrames = 0;
    float highest = 0.f;
    bool was = false;
    float launchForce = 0.f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        if (spring->compressed) {
            ++pressedFrames;
            launchForce = slider(spring)->GetMaxMotorForce();
        }
        if (spring->compressed && !was) ++compressions;
        was = spring->compressed;
        highest = std::max(highest, weight->getBody()->GetPosition().y * 32.f);
    }
    frames(1);  // a sound starts on the frame after it is asked for
    EXPECT_GE(compressions, 2);
    EXPECT_GT(pressedFrames, compressions);  // a compression lasts more than one frame
    EXPECT_EQ(plays("loot_jump"), compressions);
    EXPECT_FLOAT_EQ(launchForce, cEnJumper::kLaunchForce);
    EXPECT_GT(highest, kFloorTop + 200.f);  // thrown well above where it was dropped
}

TEST_F(Spring, LeavingTheZoneRestoresTheRestForce) {
    startLevel();
    moveSkull({300.f, kFloorTop + 22.f});
    cEnJumper* spring = springAt({2000.f, kFloorTop});
    ASSERT_NE(spring, nullptr);
    ASSERT_NE(spawn({2024.f, kFloorTop + 80.f}, "weight", LineEntity, 0), nullptr);
    // The load pushes the plate into the zone and down onto the base: full force. The load
    // is in the zone too, but only the plate's fixture counts.
    ASSERT_GE(runUntil([&] { return spring->compressed; }, 120), 0);
    EXPECT_EQ(spring->kindCounter, 1);
    EXPECT_FLOAT_EQ(slider(spring)->GetMaxMotorForce(), cEnJumper::kLaunchForce);
    // Thrown up, the plate leaves the zone and the force drops back.
    ASSERT_GE(runUntil([&] { return spring->kindCounter == 0; }, 60), 0);
    EXPECT_FLOAT_EQ(slider(spring)->GetMaxMotorForce(), cEnJumper::kRestForce);
    EXPECT_FALSE(spring->compressed);
    // An end of contact with nothing counted leaves the count at zero.
    sPhisicsContact c;
    spring->endContact(spring->children[1]->extraTags.at(0).get(), spring->extraTags.at(0).get(), c);
    EXPECT_EQ(spring->kindCounter, 0);
    EXPECT_FLOAT_EQ(slider(spring)->GetMaxMotorForce(), cEnJumper::kRestForce);
}

class Axe : public LootFixture {
protected:
    cEnAxe* axeAt(engine::Vec2 at) { return dynamic_cast<cEnAxe*>(spawn(at, "axe", LineAxe, 0)); }
};

TEST_F(Axe, PassesItsFourSwingStatesInOrder) {
    struct sCase {
        float param;
        int first;
    } const cases[] = {{0.f, AxePushLeft}, {1.f, AxePushRight}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.param);
        startLevel();
        moveSkull({300.f, kFloorTop + 22.f});
        cEnAxe* axe = axeAt({800.f, 700.f});
        ASSERT_NE(axe, nullptr);
        axe->kindParam.x = c.param;
        axe->pre_work();
        ASSERT_EQ(axe->swing, c.first);
        const int swingsBefore = plays("loot_swing");
        auto* pivot = static_cast<b2RevoluteJoint*>(axe->joints.at(0));
        std::vector<int> states{axe->swing};
        for (int i = 0; i < 60 * 20 && states.size() < 9; ++i) {
            frames(1);
            if (axe->swing == states.back()) continue;
            states.push_back(axe->swing);
            // Each state starts just past its turning point: 1 beyond -80 degrees, 2 above
            // -16, 3 beyond +80, 0 below +16.
            static const float kEntry[4] = {cEnAxe::kNearAngle, -cEnAxe::kFarAngle, -cEnAxe::kNearAngle,
                                            cEnAxe::kFarAngle};
            const float a = pivot->GetJointAngle();
            const bool upwards = axe->swing == AxePushRight || axe->swing == AxeSwingLeft;
            const float past = upwards ? a - kEntry[axe->swing] : kEntry[axe->swing] - a;
            EXPECT_GT(past, 0.f) << "state " << axe->swing;
            EXPECT_LT(past, 0.1f) << "state " << axe->swing;
        }
        frames(1);
        ASSERT_EQ(states.size(), 9u);
        for (size_t i = 0; i < states.size(); ++i) EXPECT_EQ(states[i], (c.first + int(i)) % 4) << i;
        // "swing" is heard when the blade passes the bottom: entering states 2 and 0.
        EXPECT_EQ(plays("loot_swing") - swingsBefore, 4);
    }
}

TEST_F(Axe, ReturnSpeedComesFromTheSecondChildAndTheDriveFromTheFirst) {
    startLevel();
    cEnAxe* axe = axeAt({800.f, 700.f});
    ASSERT_NE(axe, nullptr);
    axe->children[0]->motorSpeed = 1.5f;
    axe->children[1]->motorSpeed = 0.7f;
    axe->pre_work();
    auto* pivot = static_cast<b2RevoluteJoint*>(axe->joints.at(0));
    EXPECT_FLOAT_EQ(pivot->GetMotorSpeed(), -0.7f);
    frames(1);
    EXPECT_FLOAT_EQ(pivot->GetMotorSpeed(), -1.5f);
}

TEST_F(Axe, ItsEdgeKillsTheSkullOnceItsHandleDoesNot) {
    struct sCase {
        const char* what;
        engine::Vec2 skullFromPivot;
        bool dies;
    } const cases[] = {
        {"edge", {0.f, -184.f + 20.f}, true},
        {"handle", {22.f + 4.f - 2.f, -60.f}, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        const engine::Vec2 pivotAt(800.f, 700.f);
        cEnAxe* axe = axeAt(pivotAt);
        ASSERT_NE(axe, nullptr);
        const int lives = profile->Life;
        for (int i = 0; i < 4 && skullBody(); ++i) {
            moveSkull(pivotAt + c.skullFromPivot);
            frames(1);
        }
        EXPECT_EQ(board->getLevelStatus() != BoardStatusPlay, c.dies);
        EXPECT_EQ(lives - profile->Life, c.dies ? 1 : 0);
        EXPECT_EQ(axe->children[0]->kindCounter, c.dies ? 1 : 0);
    }
}

}  // namespace
}  // namespace loottest
