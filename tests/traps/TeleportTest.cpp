// Teleport pads with the real egg, and trigger zones.
#include "TrapsFixture.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/player/cEnPlayer.h"
#include "entities/traps/cEnTeleport.h"
#include "entities/traps/cEnTrigger.h"

using namespace trapstest;

namespace {

// Standing on a pad placed at (x, 64): its fixture 15 spans x+8..x+56, 76..104.
engine::Vec2 onPad(float x) { return engine::Vec2(x + 32.f, 100.f); }

}  // namespace

// Runs the pads with the real egg, moved by hand onto each one. Unlike loadLevel, loadLevelWithEgg
// does not widen the view, so a pad can really go off screen. After SetUp's five frames a test
// puts the egg on a pad or calls the pad's link, then compares the egg's body position, the pad's
// busy state and the sounds or link calls that followed.
class TeleportTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevelWithEgg("line_teleport.xml");
        egg = board->currentPlayer();
        ASSERT_NE(egg, nullptr);
        frames(5);
    }
    void put(engine::Vec2 at) { place(egg, at); }
    // Reads the physics body, so a move shows at once, even when no frame has run since.
    engine::Vec2 eggAt() const {
        const b2Vec2 p = egg->getBody()->GetPosition();
        return engine::Vec2(p.x * 32.f, p.y * 32.f);
    }
    cEnPlayer* egg = nullptr;
};

TEST_F(TeleportTest, TeleporterSendsTheEggAndIsBusyForASecond) {
    cEnTeleport* pad = withLink<cEnTeleport>(776);
    ASSERT_NE(pad, nullptr);
    put(onPad(300));
    frames(2);
    EXPECT_NEAR(eggAt().x, 1000.f, 2.f);
    EXPECT_NEAR(eggAt().y, 120.f, 30.f);
    EXPECT_TRUE(pad->busy);
    EXPECT_EQ(soundsOf("trap_tel"), 1);
    ASSERT_NE(soundOf("trap_tel"), nullptr);
    EXPECT_TRUE(soundOf("trap_tel")->everywhere);

    // Brings the pad to a little over half of its busy second.
    seconds(0.5f);
    put(onPad(300));  // back within the second: the pad does nothing
    frames(2);
    // 332 is the spot the egg was just put on, so it was not sent away.
    EXPECT_NEAR(eggAt().x, 332.f, 4.f);
    // Steps off the pad for the rest of the wait, so that the next visit is a fresh contact.
    put(engine::Vec2(150.f, 100.f));
    seconds(0.6f);
    // About 70 frames after the first use, or 1.17 seconds.
    EXPECT_FALSE(pad->busy);
    put(onPad(300));
    frames(2);
    EXPECT_NEAR(eggAt().x, 1000.f, 2.f) << "a second later it works again";
    // The visit during the busy second is not counted.
    EXPECT_EQ(pad->useCounter, 2);
}

TEST_F(TeleportTest, BusyTimeRunsOffScreenToo) {
    cEnTeleport* pad = withLink<cEnTeleport>(776);
    put(onPad(300));
    frames(2);
    ASSERT_TRUE(pad->busy);
    put(engine::Vec2(3500.f, 200.f));  // far from the pad: the pad is off screen
    frames(2);
    seconds(1.1f);
    EXPECT_FALSE(pad->busy);
}

TEST_F(TeleportTest, RemoteSwitchPadFiresTheLinkItNames) {
    // The pad at x 600 sits on link 40 but names 41 as its target. Spying on both shows which one
    // it calls.
    LinkSpy* named = spy(41);
    LinkSpy* own = spy(40);
    put(onPad(600));
    frames(3);
    EXPECT_EQ(named->runs, 1);
    EXPECT_EQ(own->runs, 0);
    // The egg is still there; standing on the pad must not fire it again.
    frames(20);
    EXPECT_EQ(named->runs, 1);
}

TEST_F(TeleportTest, PadOnItsOwnLinkFiresItselfWithoutCallingTheEgg) {
    // Pad 42 has kindParam.x 0: stepping on it fires its own link, which must not then
    // pull the egg back onto it (it is busy).
    LinkSpy* own = spy(42);
    put(onPad(1400));
    frames(3);
    EXPECT_EQ(own->runs, 1);
    EXPECT_TRUE(withLink<cEnTeleport>(42)->busy);
}

TEST_F(TeleportTest, ItsLinkCallsTheEggToThePadOncePerSecond) {
    cEnTeleport* pad = withLink<cEnTeleport>(42);
    // The call moves the egg directly, so the position is compared without running a frame.
    board->button_run(42, 0);
    // The egg arrives at the body's centre of mass, which need not be the pad's placement point.
    const engine::Vec2 centre(pad->getBody()->GetWorldCenter().x * 32.f, pad->getBody()->GetWorldCenter().y * 32.f);
    EXPECT_NEAR(eggAt().x, centre.x, 1.f);
    EXPECT_NEAR(eggAt().y, centre.y, 1.f);
    EXPECT_TRUE(pad->picture->timeline.isPlaying());
    EXPECT_EQ(soundsOf("trap_tel"), 1);
    put(engine::Vec2(150.f, 100.f));
    // No frame has passed since the first call, so the pad is still in its busy second.
    board->button_run(42, 0);
    EXPECT_NEAR(eggAt().x, 150.f, 1.f) << "busy: the call is ignored";
}

TEST_F(TeleportTest, ExitPadWinsTheLevel) {
    put(onPad(1700));
    frames(2);
    // Two frames are enough for the board to go through Win and on to Pause, so the win itself can
    // be seen only in previousStatus.
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPause) << "the win sequence ran";
    EXPECT_EQ(board->previousStatus, BoardStatusWin);
    EXPECT_EQ(bridge.countEvent("LevelEnd_2_5"), 1);
    EXPECT_EQ(bridge.countEvent("All_LevelEnd_5"), 1);
}

TEST_F(TeleportTest, PadHidesItsTwoMarkersOnScreen) {
    cEnTeleport* pad = withLink<cEnTeleport>(776);
    ASSERT_EQ(pad->picture->pictures.size(), 3u);
    // All three are shown first, so the hidden ones must have been hidden by the pad's own frame.
    for (cPicture* p : pad->picture->pictures) p->setVisible(true);
    frames(1);
    EXPECT_TRUE(pad->picture->pictures[0]->isVisible());
    EXPECT_FALSE(pad->picture->pictures[1]->isVisible());
    EXPECT_FALSE(pad->picture->pictures[2]->isVisible());
}

// --- triggers (the egg stays out of it; test bodies walk in) ---

class TriggerTest : public TrapsFixture {
protected:
    // Loads the same level without the egg and with the whole level in view, so the probes are the
    // only bodies that set triggers off.
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_teleport.xml");
    }
    // In and out of the zone at x (64 wide, 64..192 high) `times` times.
    void walkThrough(float x, int times, int type = GameObjPlayer) {
        // Starts outside the zones, so the first entry is counted like the later ones.
        cEntity* p = probe(engine::Vec2(-200.f, 300.f), type);
        // Weightless, it stays at the height it is put at and cannot fall out of the zone during
        // the three frames.
        p->getBody()->SetGravityScale(0.f);
        for (int i = 0; i < times; ++i) {
            // The middle of the 64 wide zone; 120 lies between its 64 and 192.
            place(p, engine::Vec2(x + 32.f, 120.f));
            frames(3);
            takeAway(p);
            frames(3);
        }
    }
};

TEST_F(TriggerTest, TriggersCountTheEggAndItsFlyOnly) {
    struct Case {
        int link;
        float x;
        int type;
        int times;
        int runs;
    };
    const Case cases[] = {
        {43, 1800, GameObjPlayer, 3, 1},     // one-shot
        {44, 1900, GameObjPlayer, 3, 3},     // re-arming: every new entry
        {44, 1900, GameObjPlayerFly, 2, 2},  // the fly counts too
        {44, 1900, GameObjCommon, 2, 0},     // nothing else does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Rebuilds the stage for each case, because a trigger that has fired and spies from
        // earlier cases would spoil the next count.
        TearDown();
        SetUp();
        LinkSpy* link = spy(c.link);
        walkThrough(c.x, c.times, c.type);
        EXPECT_EQ(link->runs, c.runs);
    }
}

TEST_F(TriggerTest, FireballTriggerShootsOnce) {
    walkThrough(2000, 3);
    ASSERT_EQ(count<cEnBullet>(), 1);
    EXPECT_NEAR(first<cEnBullet>()->pos.x, 2000.f, 1.f);
    EXPECT_NEAR(first<cEnBullet>()->pos.y, 300.f, 1.f);
    // Link 45's trigger remembers that it has fired, which is why three passes leave one bullet.
    EXPECT_TRUE(withLink<cEnTrigger>(45)->fired);
}

TEST_F(TriggerTest, RearmingTriggerFiresOnceWhileTwoBodiesAreInside) {
    LinkSpy* link = spy(44);
    cEntity* a = probe(engine::Vec2(1932.f, 120.f));
    // The egg and fly probes share the negative group -16, so they do not push each other out of
    // the zone.
    cEntity* b = probe(engine::Vec2(1932.f, 170.f), GameObjPlayerFly);
    a->getBody()->SetGravityScale(0.f);
    b->getBody()->SetGravityScale(0.f);
    frames(5);
    EXPECT_EQ(link->runs, 1);
    takeAway(a);
    frames(3);
    EXPECT_EQ(link->runs, 1);
    // The first body comes back while the second is still inside, so the count goes from one to
    // two. The trigger re-arms when the zone is empty, not when one body leaves.
    place(a, engine::Vec2(1932.f, 120.f));
    frames(3);
    EXPECT_EQ(link->runs, 1) << "the zone was never empty";
}
