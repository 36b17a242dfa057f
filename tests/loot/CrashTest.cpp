// Breakables: what breaks them, what they break into, and what a coffin holds.
#include <cmath>
#include <map>

#include "LootFixture.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/loot/cEnCrash.h"
#include "entities/enemies/cEnEnemy.h"
#include "entities/loot/cEnLut.h"
#include "widgets/SpriteUV.h"

namespace loottest {
namespace {

// Every test calls startLevel() before these helpers, since both work on the board it has loaded.
// They look at the live entity list, so counts change from frame to frame as things break or are
// removed.
class Crash : public LootFixture {
protected:
    // Pieces of broken things: static-tagged entities with their action timer running, drawn
    // with `texture` ("loot_vase_part", "loot_box_part", "loot_coffin_part").
    int pieces(const std::string& texture) const {
        // Each entity adds 0 or 1, the value of the whole condition. The picture is tested for
        // null before its texture name is read, as && stops at the first false part.
        int n = 0;
        for (cEntity* e : board->levelEntities)
            n += e->gameType == GameObjStatic && e->actionTimerOn && e->picture &&
                 e->picture->textureFile.find(texture) != std::string::npos;
        return n;
    }
    cEnCrash* breakable(engine::Vec2 at, int kind) {
        // The kind chooses the library record by name, and a kind that is not vase, box or chest
        // falls through to "coffin". The cast yields null if the spawned entity is of another
        // class, so callers assert on the result first.
        return dynamic_cast<cEnCrash*>(spawn(at, kind == CrashKindVase     ? "vase"
                                                 : kind == CrashKindBox    ? "box"
                                                 : kind == CrashKindChest  ? "chest"
                                                                           : "coffin",
                                             LineCrash, kind));
    }
};

TEST_F(Crash, ThresholdsAndStartStateByKind) {
    struct sCase {
        int kind;
        int threshold;
    } const cases[] = {{CrashKindVase, 500}, {CrashKindBox, 500}, {CrashKindChest, 400}, {CrashKindCoffin, 400}};
    startLevel();
    // The skull is parked far to the right of the row of breakables, so that it cannot be what
    // changes their state.
    moveSkull({5000.f, kFloorTop + 22.f});
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.kind);
        cEnCrash* e = breakable({800.f + 300.f * c.kind, kFloorTop}, c.kind);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->speedThreshold, c.threshold);
        EXPECT_EQ(e->status, CrashIntact);
        EXPECT_EQ(e->measuredSpeed.x, 0.f);
    }
    // Another kind keeps 500 and never breaks.
    auto* other = dynamic_cast<cEnCrash*>(spawn({3000.f, kFloorTop + 400.f}, "vase", LineCrash, 9));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->speedThreshold, 500);
    // Two seconds, starting 400 pixels above the floor top, without the status leaving
    // CrashIntact.
    frames(120);
    EXPECT_TRUE(inLevel(other));
    EXPECT_EQ(other->status, CrashIntact);
}

TEST_F(Crash, MeasuresItsOwnSpeedEveryFifthOfASecondInWholePixels) {
    startLevel();
    cEnCrash* vase = breakable({900.f, 600.f}, CrashKindVase);
    ASSERT_NE(vase, nullptr);
    b2Body* body = vase->getBody();
    // Without gravity the speed stays steady, so the average over the sample can be held against
    // the speed set below.
    body->SetGravityScale(0.f);
    body->SetLinearVelocity(b2Vec2(-2.f, 3.3f));  // -64, 105.6 px/s
    const b2Vec2 start = body->GetWorldCenter();
    frames(12);  // 0.2 s: no sample yet
    EXPECT_EQ(vase->measuredSpeed.x, 0.f);
    EXPECT_EQ(vase->measuredSpeed.y, 0.f);
    // Twelve frames add up to about 0.2 s, which does not yet trigger a sample; the thirteenth
    // takes the total to about 0.217 s and does.
    frames(1);
    // The distance moved over the 13 frames, in whole pixels per second, halves away from zero.
    const b2Vec2 moved = 32.f * (body->GetWorldCenter() - start);
    const float t = 13 * kFrame;
    // If nothing slows the vase, x comes to -64 and y to 105.6, which rounds to 106. The expected
    // value is worked out from the real movement, so it also holds if the body loses a little
    // speed.
    EXPECT_EQ(vase->measuredSpeed.x, std::round(moved.x / t));
    EXPECT_EQ(vase->measuredSpeed.y, std::round(moved.y / t));
    EXPECT_LT(vase->measuredSpeed.x, -50.f);
    EXPECT_GT(vase->measuredSpeed.y, 90.f);
    // The timer restarts from exactly zero: the 0.017 s or so beyond the fifth of a second is
    // dropped, not carried into the next sample.
    EXPECT_EQ(vase->sampleTime, 0.f);
}

TEST_F(Crash, VaseBreaksFromItsOwnFallOnlyWhenFasterThan500PixelsASecond) {
    struct sCase {
        const char* what;
        float height;  // drop, pixels
        bool onStaticSlab;
        bool breaks;
    } const cases[] = {
        {"short drop", 60.f, false, false},
        {"long drop", 1000.f, false, true},
        {"long drop onto a static slab", 1000.f, true, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        // The skull stands 700 pixels to the left, so a break can only come from the vase's own
        // fall.
        moveSkull({300.f, kFloorTop + 22.f});
        float ground = kFloorTop;
        if (c.onStaticSlab) {
            ASSERT_NE(spawn({900.f, kFloorTop}, "slab", LineStatic, 0), nullptr);
            // The slab raises the landing place by 32 pixels, and the start is raised with it, so
            // both long drops are 1000 pixels and differ only in what is landed on.
            ground += 32.f;
        }
        cEnCrash* vase = breakable({1000.f, ground + c.height}, CrashKindVase);
        ASSERT_NE(vase, nullptr);
        // Sounds are compared with a count taken before the drop, so that those of earlier cases
        // in the loop are left out.
        const int cracks = plays("loot_crack");
        const int coinsBefore = countOf<cEnLut>();
        frames(150);
        // A broken vase is gone from the level. inLevel() only compares addresses and never reads
        // the entity, so it may be asked about a removed one.
        EXPECT_EQ(!inLevel(vase), c.breaks);
        EXPECT_EQ(plays("loot_crack") - cracks, c.breaks ? 1 : 0);
        EXPECT_EQ(countOf<cEnLut>() - coinsBefore, c.breaks ? 10 : 0);
        EXPECT_EQ(pieces("loot_vase_part"), c.breaks ? 4 : 0);
    }
}

// Worked out for the cases: 15 squared is 225, under 250, while 16.5 squared is 272.25, over it.
// For the coffin 12 squared is 144, under 160, and 13.5 squared is 182.25. At 17 the square is
// 289, enough for a vase, yet a static-tagged pusher breaks nothing.
TEST_F(Crash, BreaksWhenHitByAFastEnoughBody) {
    // The hitting body's speed squared (m/s) is compared with half the threshold for the
    // vase (250) and 0.4 of it for the coffin (160). A pusher keeps its speed through the hit.
    struct sCase {
        const char* what;
        int kind;
        float speed;  // metres per second
        eTypeObjectInLine pusherType;
        bool breaks;
    } const cases[] = {
        {"vase, slow", CrashKindVase, 15.f, LineEntity, false},
        {"vase, fast", CrashKindVase, 16.5f, LineEntity, true},
        {"vase, fast but static-tagged", CrashKindVase, 17.f, LineStatic, false},
        {"coffin, slow", CrashKindCoffin, 12.f, LineEntity, false},
        {"coffin, fast", CrashKindCoffin, 13.5f, LineEntity, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        moveSkull({300.f, kFloorTop + 22.f});
        cEnCrash* target = breakable({1000.f, kFloorTop}, c.kind);
        cEntity* pusher = spawn({900.f, kFloorTop + 4.f}, "pusher", c.pusherType, 0);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(pusher, nullptr);
        frames(30);  // it settles
        // Settling on the floor is itself a contact. If it had broken the target, the result below
        // would say nothing about the pusher.
        ASSERT_EQ(target->status, CrashIntact);
        pusher->getBody()->SetLinearVelocity(b2Vec2(c.speed, 0.f));
        // Up to the frame after the hit: the pusher has then passed the left side.
        const float leftSide = c.kind == CrashKindVase ? 1003.f : 1000.f;
        // Box2D positions are in metres, 32 pixels each, and the pusher's front is 32 pixels ahead
        // of its position. The wait ends once the front is past 1007 for the vase or 1004 for the
        // coffin; a negative result means that it never got there.
        const int hit = runUntil([&] { return pusher->getBody()->GetPosition().x * 32.f + 32.f > leftSide + 4.f; }, 60);
        ASSERT_GE(hit, 0);
        frames(1);
        // The status is read instead of inLevel(), because it tells of the break whether or not
        // the target has been removed yet.
        EXPECT_EQ(target->status != CrashIntact, c.breaks);
        EXPECT_EQ(target->kindCounter, c.breaks ? 1 : 0);
    }
}

TEST_F(Crash, VasePiecesFallThroughEverythingAndItsCoinsFlyOutFirst) {
    startLevel();
    moveSkull({300.f, kFloorTop + 22.f});
    cEnCrash* vase = breakable({1000.f, kFloorTop + 1000.f}, CrashKindVase);
    ASSERT_NE(vase, nullptr);
    // Stops on the first frame in which the vase is no longer intact; the one frame after it
    // brings out the pieces and coins before they are collected.
    ASSERT_GE(runUntil([&] { return vase->status != CrashIntact; }, 200), 0);
    frames(1);
    std::vector<cEntity*> parts, coins;
    for (cEntity* e : board->levelEntities) {
        if (e->gameType == GameObjStatic && e->actionTimerOn) parts.push_back(e);
        if (dynamic_cast<cEnLut*>(e)) coins.push_back(e);
    }
    ASSERT_EQ(parts.size(), 4u);
    ASSERT_EQ(coins.size(), 10u);
    for (cEntity* p : parts) {
        const b2Filter f = p->getBody()->GetFixtureList()->GetFilterData();
        EXPECT_EQ(f.categoryBits, 0x0100);
        // An empty mask makes Box2D reject each pairing, but only while the group index is 0: two
        // fixtures sharing a positive group would collide in spite of their masks.
        EXPECT_EQ(f.maskBits, 0x0000);
        EXPECT_EQ(f.groupIndex, 0);
    }
    // The coins leave in different directions.
    int differing = 0;
    for (size_t i = 1; i < coins.size(); ++i)
        differing += coins[i]->getBody()->GetLinearVelocity() != coins[0]->getBody()->GetLinearVelocity() ? 1 : 0;
    // Nine coins are compared with the first, so one may happen to share its velocity.
    EXPECT_GE(differing, 8);
    frames(60);
    // One second later the pieces are below y = -36, well under the floor top at 64, so they did
    // pass through it.
    for (cEntity* p : parts) EXPECT_LT(p->getBody()->GetPosition().y * 32.f, kFloorTop - 100.f);
    for (cEntity* c : coins) {
        // A coin may have left the level during that second, so its body is read only if it is
        // still listed. The one pixel below the floor top allows for the small overlap of resting
        // bodies.
        if (inLevel(c)) {
            EXPECT_GT(c->getBody()->GetPosition().y * 32.f, kFloorTop - 1.f);
        }
    }
}

TEST_F(Crash, OnlyTheSkullSmashesTheBox) {
    struct sCase {
        const char* what;
        bool bySkull;
    } const cases[] = {{"a ball", false}, {"the skull", true}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        moveSkull({300.f, kFloorTop + 22.f});
        cEnCrash* box = breakable({1000.f, kFloorTop}, CrashKindBox);
        ASSERT_NE(box, nullptr);
        frames(10);
        if (c.bySkull) {
            moveSkull({1000.f + 32.f, kFloorTop + 64.f + 24.f});  // drops onto it
        } else {
            ASSERT_NE(spawn({1032.f, kFloorTop + 100.f}, "ball", LineEntity, 0), nullptr);
        }
        // Two thirds of a second is time enough for either one to land on the box.
        frames(40);
        EXPECT_EQ(!inLevel(box), c.bySkull);
        EXPECT_EQ(pieces("loot_box_part"), c.bySkull ? 4 : 0);
        // Box pieces, unlike a vase's, stay solid.
        for (cEntity* e : board->levelEntities)
            if (e->gameType == GameObjStatic && e->actionTimerOn) {
                // A mask of 0 would let the piece fall through the floor, as the vase's pieces do.
                EXPECT_NE(e->getBody()->GetFixtureList()->GetFilterData().maskBits, 0);
            }
    }
}

TEST_F(Crash, ChestHoldsTheSkullUntilTheKeyLinkHitsIt) {
    startLevel("levels/chest_line.xml");
    cEnCrash* chest = nullptr;
    for (cEntity* e : board->levelEntities)
        if (auto* c = dynamic_cast<cEnCrash*>(e)) chest = c;
    ASSERT_NE(chest, nullptr);
    // The search keeps the last breakable it meets, so its kind is checked before the test relies
    // on it.
    ASSERT_EQ(chest->kindType, CrashKindChest);
    frames(1);
    EXPECT_TRUE(skull()->captive);
    EXPECT_FALSE(skull()->picture->isVisible());

    // The ball with link 7 lands on the chest, then the skull itself pushes into it.
    frames(40);
    // The hidden skull still has a body that can be pushed: 10 m/s is 320 pixels a second.
    skullBody()->SetLinearVelocity(b2Vec2(10.f, 0.f));
    frames(20);
    EXPECT_EQ(chest->status, CrashIntact);
    EXPECT_TRUE(inLevel(chest));
    EXPECT_TRUE(skull()->captive);
    const int breaks = plays("loot_break");

    // The key (link 123) arrives. The frame is run in its parts to see the skull at the
    // moment the chest opens: it climbs out (a step that ends at once without a clip).
    cEntity* key = board->FindLevelObject(123);
    ASSERT_NE(key, nullptr);
    // Runs whole frames until the key is below y = 208, just short of the chest, so that the finer
    // stepping below starts before the hit.
    ASSERT_GE(runUntil([&] { return key->getBody()->GetPosition().y * 32.f < kFloorTop + 64.f + 80.f; }, 200), 0);
    // Physics, then contacts, then entity updates. The update is left out once the contacts have
    // opened the chest, since it would already carry the skull past the state checked below.
    // Thirty rounds bound the wait.
    for (int i = 0; i < 30 && chest->status == CrashIntact; ++i) {
        board->stepPhysics(kFrame);
        board->mathContactList();
        if (chest->status == CrashIntact) board->updateEntinityPos(kFrame);
    }
    ASSERT_EQ(chest->status, CrashChestBreaking);
    EXPECT_EQ(skull()->status, PlayerStatusUnchest);
    EXPECT_FALSE(skull()->captive);
    EXPECT_TRUE(skull()->picture->isVisible());
    // From here whole frames run again, which remove the chest and start its sound.
    frames(2);
    EXPECT_FALSE(inLevel(chest));
    EXPECT_FALSE(skull()->captive);
    EXPECT_EQ(plays("loot_break") - breaks, 1);
    // The chest has no pieces of its own kind: it breaks into those of the box.
    EXPECT_EQ(pieces("loot_box_part"), 4);
}

TEST_F(Crash, AfterAPitStopTheChestNoLongerHoldsTheSkull) {
    startLevel("levels/chest_line.xml");
    frames(1);
    // The skull has to be held at first, or finding it free at the end would prove nothing.
    ASSERT_TRUE(skull()->captive);
    board->pitStopReached = true;
    board->showEgg(true);
    frames(10);
    EXPECT_FALSE(skull()->captive);
}

TEST_F(Crash, CoffinBreaksOnAHardHitIntoGravePiecesAndContents) {
    startLevel();
    moveSkull({300.f, kFloorTop + 22.f});
    cEnCrash* coffin = breakable({1000.f, kFloorTop + 800.f}, CrashKindCoffin);
    ASSERT_NE(coffin, nullptr);
    const size_t before = board->levelEntities.size();
    const int breaks = plays("loot_break");
    ASSERT_GE(runUntil([&] { return !inLevel(coffin); }, 200), 0);
    frames(2);
    EXPECT_EQ(plays("loot_break") - breaks, 1);
    EXPECT_EQ(pieces("loot_coffin_part"), 4);
    // Pieces plus at least one thing from inside, less the coffin.
    EXPECT_GE(board->levelEntities.size(), before - 1 + 4 + 1);
}

TEST_F(Crash, CoffinContentsFollowTheirOdds) {
    startLevel();
    moveSkull({300.f, kFloorTop + 22.f});
    cEnCrash* coffin = breakable({3000.f, kFloorTop}, CrashKindCoffin);
    ASSERT_NE(coffin, nullptr);
    // A fixed seed makes the draws the same on each run, so the shares below cannot pass one time
    // and fail the next.
    engine::Random::seed(2024);
    const int draws = 2000;
    std::map<std::string, int> seen;
    std::map<int, int> coinCounts;
    for (int i = 0; i < draws; ++i) {
        // New entities are appended to the list, so whatever lies from this index on came out of
        // this draw. The coffin is never broken here; spawnContents() is called on it directly.
        const size_t first = board->levelEntities.size();
        coffin->spawnContents();
        int coins = 0;
        std::string what;
        for (size_t k = first; k < board->levelEntities.size(); ++k) {
            cEntity* e = board->levelEntities[k];
            if (dynamic_cast<cEnLut*>(e)) ++coins, what = "coins";
            else if (dynamic_cast<cEnBullet*>(e)) what = e->kindType == 3 ? "bone" : e->kindType == 6 ? "wings" : "bullet?";
            else if (dynamic_cast<cEnEnemy*>(e)) what = "skeleton";
            board->AddEntityForDeleteFromLevel(e);
        }
        ++seen[what];
        if (coins) ++coinCounts[coins];
        // Entities are only marked inside the loop above and removed here, so the indexes stay
        // valid while it runs and the next draw starts from a clean list.
        board->clear_list_idol_for_delete();
    }
    const struct {
        const char* what;
        double share;
    } odds[] = {{"skeleton", 0.3}, {"coins", 0.3}, {"bone", 0.2}, {"wings", 0.2}};
    int total = 0;
    for (const auto& o : odds) {
        SCOPED_TRACE(o.what);
        // The margin of 0.035 is 70 draws out of 2000, more than three standard deviations for
        // shares of 0.2 and 0.3.
        EXPECT_NEAR(seen[o.what] / double(draws), o.share, 0.035);
        total += seen[o.what];
    }
    EXPECT_EQ(total, draws);  // nothing else and never nothing
    // Ten different counts, the smallest 5 and the largest 14, leave no gap: each number from 5 to
    // 14 came up at least once.
    ASSERT_EQ(coinCounts.size(), 10u);
    EXPECT_EQ(coinCounts.begin()->first, 5);
    EXPECT_EQ(coinCounts.rbegin()->first, 14);
}

TEST_F(Crash, CoffinEyesLookTowardsTheSkull) {
    startLevel();
    cEnCrash* coffin = breakable({1000.f, kFloorTop}, CrashKindCoffin);
    ASSERT_NE(coffin, nullptr);
    ASSERT_EQ(coffin->picture->pictures.size(), 2u);
    struct sCase {
        engine::Vec2 skullFromEyes;
        // The look has a fixed length of 9 pixels however far off the skull is. On the diagonal
        // each part is 9 divided by the square root of 2, or 6.364.
        engine::Vec2 look;
    } const cases[] = {
        {{500.f, 0.f}, {9.f, 0.f}},
        {{-500.f, 0.f}, {-9.f, 0.f}},
        {{0.f, 300.f}, {0.f, 9.f}},
        {{300.f, -300.f}, {6.3639607f, -6.3639607f}},
    };
    for (const auto& c : cases) {
        frames(1);
        const engine::Vec2 eyes = coffin->picture->pos + engine::Vec2(67.f, 253.f);
        // The skull's last known position is set by hand and math_status() called directly, so no
        // board frame can replace it in between.
        board->lastPlayerPos = eyes + c.skullFromEyes;
        float dt = kFrame;
        coffin->math_status(dt);
        for (cPicture* eye : coffin->picture->pictures) {
            const engine::Vec2 p = eye->sprite->getPosition();
            // The eye's sprite is shifted from its resting place, eye->pos, by the look; both eyes
            // get the same shift.
            EXPECT_NEAR(p.x - eye->pos.x, c.look.x, 1e-3f);
            EXPECT_NEAR(p.y - eye->pos.y, c.look.y, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace loottest
