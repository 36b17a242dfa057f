// Coins: who collects them, not before they are a moment old, once, and how they settle.
#include "LootFixture.h"
#include "entities/loot/cEnLut.h"

namespace loottest {
namespace {

class Coin : public LootFixture {};

struct sTouchCase {
    const char* what;
    int toucherType;     // the tag type the skull's body is given
    engine::Vec2 offset; // coin centre from the skull's centre, pixels
    bool collected;
};

TEST_F(Coin, IsCollectedByTheSkullOrTheFlyOnlyOnceItIsOldEnough) {
    const sTouchCase cases[] = {
        // Dropped from 200 px above the skull: it is 0.8 s old when it lands.
        {"skull, falling for a while", GameObjPlayer, {0.f, 234.f}, true},
        {"fly, falling for a while", GameObjPlayerFly, {0.f, 234.f}, true},
        // Created overlapping the skull: the touch begins in the coin's first frame.
        {"skull, touching at once", GameObjPlayer, {32.f, -10.f}, false},
        {"fly, touching at once", GameObjPlayerFly, {32.f, -10.f}, false},
        {"another object", GameObjCommon, {0.f, 234.f}, false},
    };
    for (const sTouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        skull()->bodyTag.type = c.toucherType;
        const engine::Vec2 at(300.f, kFloorTop + 22.f);
        moveSkull(at);
        const int goldBefore = profile->LevelGold;
        const int moneyBefore = plays("loot_money");
        auto* coin = dynamic_cast<cEnLut*>(spawn(at + c.offset, "coint", LineLut, 0));
        ASSERT_NE(coin, nullptr);
        // Keep the skull where it is so that the coin lands on it.
        for (int i = 0; i < 90 && inLevel(coin); ++i) {
            moveSkull(at);
            frames(1);
        }
        EXPECT_EQ(!inLevel(coin), c.collected);
        EXPECT_EQ(profile->LevelGold - goldBefore, c.collected ? 1 : 0);
        frames(2);  // the sound starts on the next frame
        EXPECT_EQ(plays("loot_money") - moneyBefore, c.collected ? 1 : 0);
        skull()->bodyTag.type = GameObjPlayer;
    }
}

TEST_F(Coin, TwoTouchesInOneFrameGiveOneGold) {
    startLevel();
    auto* coin = dynamic_cast<cEnLut*>(spawn({1000.f, kFloorTop + 100.f}, "coint", LineLut, 0));
    ASSERT_NE(coin, nullptr);
    coin->age = 1.f;
    sPhisicsContact c;
    coin->beginContact(&skull()->bodyTag, &coin->bodyTag, c);
    coin->beginContact(&skull()->bodyTag, &coin->bodyTag, c);
    EXPECT_EQ(profile->LevelGold, 1);
    EXPECT_EQ(coin->status, LutCollected);
    // The status runs on to 3, one step per frame, while the coin waits for its removal.
    float dt = kFrame;
    coin->math_status(dt);
    EXPECT_EQ(coin->status, LutCollected2);
    coin->math_status(dt);
    EXPECT_EQ(coin->status, LutCollected3);
    coin->math_status(dt);
    EXPECT_EQ(coin->status, LutCollected3);
}

TEST_F(Coin, OtherKindsAreNotCollected) {
    startLevel();
    auto* coin = dynamic_cast<cEnLut*>(spawn({1000.f, kFloorTop + 100.f}, "coint", LineLut, 4));
    ASSERT_NE(coin, nullptr);
    coin->age = 1.f;
    sPhisicsContact c;
    coin->beginContact(&skull()->bodyTag, &coin->bodyTag, c);
    EXPECT_EQ(profile->LevelGold, 0);
    EXPECT_EQ(coin->kindCounter, 0);
}

TEST_F(Coin, BecomesStaticAfterTwoMinutesOnlyWhenAtRest) {
    startLevel();
    auto* resting = dynamic_cast<cEnLut*>(spawn({2000.f, kFloorTop + 12.f}, "coint", LineLut, 0));
    auto* rolling = dynamic_cast<cEnLut*>(spawn({2600.f, kFloorTop + 12.f}, "coint", LineLut, 0));
    ASSERT_NE(resting, nullptr);
    ASSERT_NE(rolling, nullptr);
    moveSkull({2300.f, kFloorTop + 22.f});
    frames(60);  // both settle on the floor
    ASSERT_EQ(resting->getBody()->GetType(), b2_dynamicBody);

    resting->age = cEnLut::kRestAge - 0.05f;
    rolling->age = cEnLut::kRestAge + 1.f;
    for (int i = 0; i < 10; ++i) {
        rolling->getBody()->SetLinearVelocity(b2Vec2(3.f, 0.f));
        frames(1);
        if (i == 0) {
            EXPECT_EQ(resting->getBody()->GetType(), b2_dynamicBody);  // not old enough yet
        }
    }
    EXPECT_EQ(resting->getBody()->GetType(), b2_staticBody);
    EXPECT_EQ(resting->getBody()->GetLinearVelocity().LengthSquared(), 0.f);
    EXPECT_EQ(rolling->getBody()->GetType(), b2_dynamicBody);  // still moving
    // Brought to rest, it too becomes static.
    rolling->getBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    rolling->getBody()->SetAngularVelocity(0.f);
    frames(1);
    EXPECT_EQ(rolling->getBody()->GetType(), b2_staticBody);
}

}  // namespace
}  // namespace loottest
