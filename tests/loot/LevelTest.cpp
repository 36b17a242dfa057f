// Every loot kind placed from a level file: each becomes its class with its record's kind
// and rests or runs as placed.
#include "LootFixture.h"
#include "entities/loot/cEnAxe.h"
#include "entities/loot/cEnCrash.h"
#include "entities/loot/cEnJumper.h"
#include "entities/loot/cEnLut.h"

namespace loottest {
namespace {

class LootLevel : public LootFixture {};

TEST_F(LootLevel, PlacesEveryKindFromItsRecords) {
    startLevel("levels/family_line.xml");
    std::vector<cEnLut*> coins;
    std::vector<cEnCrash*> breakables;
    std::vector<cEnAxe*> axes;
    cEnJumper* spring = nullptr;
    for (cEntity* e : board->levelEntities) {
        if (auto* c = dynamic_cast<cEnLut*>(e)) coins.push_back(c);
        if (auto* c = dynamic_cast<cEnCrash*>(e)) breakables.push_back(c);
        if (auto* a = dynamic_cast<cEnAxe*>(e)) axes.push_back(a);
        if (auto* j = dynamic_cast<cEnJumper*>(e)) spring = j;
    }
    ASSERT_EQ(coins.size(), 2u);
    ASSERT_EQ(breakables.size(), 3u);
    ASSERT_EQ(axes.size(), 2u);
    ASSERT_NE(spring, nullptr);
    for (cEnLut* c : coins) {
        EXPECT_EQ(c->gameType, GameObjLut);
        EXPECT_EQ(c->kindType, 0);
    }
    const int kinds[] = {CrashKindVase, CrashKindBox, CrashKindCoffin};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(breakables[i]->gameType, GameObjCrash);
        EXPECT_EQ(breakables[i]->kindType, kinds[i]);
    }
    EXPECT_EQ(axes[0]->swing, AxePushLeft);
    EXPECT_EQ(axes[1]->swing, AxePushRight);
    // The blade is an axe of the same kind, so that its edge reports its own hits.
    auto* blade = dynamic_cast<cEnAxe*>(axes[0]->children.at(0));
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->kindType, 0);

    // Three seconds later: nothing placed gently has broken, the coins still lie there, the
    // axes have swung out to opposite sides.
    float lowest[2] = {0.f, 0.f}, highest[2] = {0.f, 0.f};
    for (int i = 0; i < 180; ++i) {
        frames(1);
        for (int k = 0; k < 2; ++k) {
            const float a = static_cast<b2RevoluteJoint*>(axes[k]->joints.at(0))->GetJointAngle();
            lowest[k] = std::min(lowest[k], a);
            highest[k] = std::max(highest[k], a);
        }
    }
    for (cEnCrash* b : breakables) EXPECT_EQ(b->status, CrashIntact);
    for (cEnLut* c : coins) EXPECT_TRUE(inLevel(c));
    EXPECT_LT(lowest[0], -cEnAxe::kFarAngle);
    EXPECT_GT(highest[1], cEnAxe::kFarAngle);
    EXPECT_FALSE(spring->compressed);
}

}  // namespace
}  // namespace loottest
