// The steps every boss shares, run on each boss in the boss hall: the fight starts when the
// skull comes closer than 900 pixels, a boss on its last life is 20 % faster, a boss placed
// with another variant stays inert, and a defeat opens the exit once.
#include <cmath>
#include <functional>

#include "BossFixture.h"
#include "entities/bosses/cEnBabaYaga.h"
#include "entities/bosses/cEnBik.h"
#include "entities/bosses/cEnBoss.h"
#include "entities/bosses/cEnBossTwo.h"
#include "entities/bosses/cEnB_Borov.h"
#include "entities/bosses/cEnB_Man.h"
#include "entities/bosses/cEnB_Nechest.h"
#include "entities/bosses/cEnB_Ogr.h"
#include "entities/bosses/cEnB_Vedma.h"
#include "entities/traps/cEnButton.h"
#include "audio/cMusic.h"
#include "widgets/cProgressBar.h"

using namespace bosstest;

namespace {

// One boss kind as the table sees it.
struct BossKind {
    const char* label;
    eTypeObjectInLine type;
    const char* name;
    engine::Vec2 at;  // placement (pixels)
    int life;         // its starting life
    std::function<int(cEntity*)> status;
    std::function<int&(cEntity*)> life_;
    // Its speed this frame as the body shows it (m/s or rad/s), after one moving frame.
    std::function<float(cEntity*)> speed;
    float k;  // its speed constant
};

void PrintTo(const BossKind& k, std::ostream* os) { *os << k.label; }

template <class T>
T* as(cEntity* e) {
    return static_cast<T*>(e);
}

float linear(cEntity* e) { return e->getBody()->GetLinearVelocity().Length(); }

const BossKind kKinds[] = {
    {"rolling", LineBoss, "boss_roll", {1000.f, 64.f}, 2, [](cEntity* e) { return as<cEnBoss>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnBoss>(e)->life; },
     [](cEntity* e) { return std::fabs(e->getBody()->GetAngularVelocity()); }, 200.f},
    {"flyer", LineBossTwo, "boss_flyer", {1000.f, 300.f}, 12, [](cEntity* e) { return as<cEnBossTwo>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnBossTwo>(e)->life; }, linear, 200.f},
    {"summoner", LineBabaYaga, "boss_witch", {1000.f, 300.f}, 30, [](cEntity* e) { return as<cEnBabaYaga>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnBabaYaga>(e)->life; }, linear, 300.f},
    {"bull", LineBik, "boss_bull", {1000.f, 200.f}, 30, [](cEntity* e) { return as<cEnBik>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnBik>(e)->life; }, linear, 700.f},
    {"witch", LineVedma, "boss_vedma", {1000.f, 200.f}, 25, [](cEntity* e) { return as<cEnB_Vedma>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnB_Vedma>(e)->life; }, linear, 700.f},
    {"gunner", LineMan, "boss_man", {1000.f, 130.f}, 15, [](cEntity* e) { return as<cEnB_Man>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnB_Man>(e)->life; }, linear, 700.f},
    {"vanishing", LineNechest, "boss_nechest", {1000.f, 130.f}, 15, [](cEntity* e) { return as<cEnB_Nechest>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnB_Nechest>(e)->life; }, linear, 700.f},
    {"boar", LineBorov, "boss_borov", {1000.f, 200.f}, 30, [](cEntity* e) { return as<cEnB_Borov>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnB_Borov>(e)->life; }, linear, 700.f},
    {"ogre", LineOgr, "boss_ogr", {1000.f, 200.f}, 30, [](cEntity* e) { return as<cEnB_Ogr>(e)->status; },
     [](cEntity* e) -> int& { return as<cEnB_Ogr>(e)->life; }, linear, 700.f},
};

class BossFrameTest : public BossFixture, public ::testing::WithParamInterface<BossKind> {
protected:
    cEntity* placeBoss(int variant = 0) {
        const BossKind& k = GetParam();
        sObjectInLine record;
        record.type = k.type;
        record.name = k.name;
        record.startPos = k.at;
        record.kindType = variant;
        record.reservePos = engine::Vec2(300.f, 100.f);
        record.linkId = -1;
        return board->addLineObjectToGame(record, false, 0.f);
    }
    // Settles the boss with the skull away, then puts the skull `d` pixels left of its centre.
    void skullAt(cEntity* boss, float d) {
        const engine::Vec2 c = centre(boss);
        pinSkull(engine::Vec2(c.x - d, c.y));
    }
};

TEST_P(BossFrameTest, TheFightStartsJustBelowNineHundredPixelsAndNotAtNineHundred) {
    skullAway();
    cEntity* boss = placeBoss();
    ASSERT_NE(boss, nullptr);
    frames(30);
    ASSERT_EQ(GetParam().status(boss), 0);
    // The step reads the skull's place and the boss's centre of the frame; a boss held still
    // keeps the distance exact.
    boss->getBody()->SetType(b2_staticBody);
    skullAt(boss, 900.f);
    frames(3);
    EXPECT_EQ(GetParam().status(boss), 0) << "900 px is not near enough";
    EXPECT_FALSE(board->bossBarActive);
    EXPECT_EQ(events("kivBoss_Start_1_1"), 0);
    skullAt(boss, 899.5f);
    frames(1);
    EXPECT_NE(GetParam().status(boss), 0);
    EXPECT_TRUE(board->bossBarActive);
    EXPECT_EQ(events("kivBoss_Start_1_1"), 1);
    EXPECT_FLOAT_EQ(board->bossBar->max, static_cast<float>(GetParam().life));
    ASSERT_NE(board->levelMusic, nullptr);
    EXPECT_EQ(board->levelMusic->file, "sounds/boss.wav") << "the boss's own music plays";
    EXPECT_TRUE(board->levelMusic->loop);
    frames(5);
    EXPECT_EQ(events("kivBoss_Start_1_1"), 1) << "the fight starts once";
}

TEST_P(BossFrameTest, OnItsLastLifeTheBossIsTwentyPercentFaster) {
    skullAway();
    float speeds[2];
    for (int i = 0; i < 2; ++i) {
        cEntity* boss = placeBoss();
        ASSERT_NE(boss, nullptr);
        GetParam().life_(boss) = i == 0 ? 2 : 1;
        skullAt(boss, 400.f);
        frames(1);  // the start
        ASSERT_NE(GetParam().status(boss), 0);
        float step = kFrame;
        boss->math_move(step);  // one moving step, read before the world steps again
        speeds[i] = GetParam().speed(boss);
        board->AddEntityForDeleteFromLevel(boss);
        frames(1);
        skullAway();
    }
    EXPECT_NEAR(speeds[0], GetParam().k * kFrame, 1e-3f);
    EXPECT_NEAR(speeds[1], 1.2f * GetParam().k * kFrame, 1e-3f);
}

TEST_P(BossFrameTest, ABossOfAnotherVariantStaysInert) {
    skullAway();
    cEntity* boss = placeBoss(1);
    ASSERT_NE(boss, nullptr);
    skullAt(boss, 300.f);
    frames(60);
    EXPECT_EQ(GetParam().status(boss), 0);
    EXPECT_FALSE(board->bossBarActive);
    EXPECT_EQ(events("kivBoss_Start_1_1"), 0);
    cEnBullet* b = bone(centre(boss));
    ASSERT_NE(b, nullptr);
    touch(boss, b, 55);
    touch(boss, skull(), 55);
    EXPECT_EQ(b->status, BulletMove) << "its contacts are ignored";
    EXPECT_FALSE(skullDied());
}

TEST_P(BossFrameTest, TheDefeatFallsOutForTwoSecondsThenOpensTheExitOnce) {
    skullAway();
    cEnButton* exit = place<cEnButton>(engine::Vec2(300.f, 64.f), "trap_exit", LineButton, cEnButton::KindExit);
    ASSERT_NE(exit, nullptr);
    exit->linkId = 666;
    cEntity* boss = placeBoss();
    ASSERT_NE(boss, nullptr);
    boss->retain();  // read after the board has let it go
    skullAt(boss, 400.f);
    frames(1);
    ASSERT_NE(GetParam().status(boss), 0);
    skullAway();
    GetParam().life_(boss) = 1;
    // The last blow, by whatever hurts this boss now: a stomp or a bone in its hurting status.
    switch (GetParam().type) {
    case LineBoss: as<cEnBoss>(boss)->setEnemyStatus(BossTired); break;
    case LineBabaYaga: as<cEnBabaYaga>(boss)->setEnemyStatus(BabaYagaCast); break;
    case LineBik: as<cEnBik>(boss)->setEnemyStatus(BikTired); break;
    default: break;
    }
    cEnBullet* b = bone(centre(boss));
    touch(boss, b, 55);
    EXPECT_EQ(GetParam().life_(boss), 0);
    EXPECT_EQ(GetParam().status(boss), 7) << "falling out";
    EXPECT_EQ(b->status, BulletCreate) << "the bone drops to be collected again";
    EXPECT_TRUE(inLevel(b));
    frames(100);
    EXPECT_TRUE(inLevel(boss)) << "still falling after 1.7 s";
    EXPECT_FALSE(exit->active);
    frames(30);
    EXPECT_FALSE(inLevel(boss)) << "removed after 2 s";
    EXPECT_EQ(GetParam().status(boss), 8);
    EXPECT_TRUE(exit->active) << "link 666 opened the exit";
    EXPECT_TRUE(board->cameraShow) << "the camera looks at the opened exit";
    frames(180);
    EXPECT_FALSE(board->cameraShow) << "and is not sent there again";
    EXPECT_EQ(GetParam().status(boss), 8);
    boss->release();
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossFrameTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<BossKind>& i) { return std::string(i.param.label); });

}  // namespace
