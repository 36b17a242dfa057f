// Bridges and doors driven by their path controllers and links.
#include "TrapsFixture.h"
#include "entities/traps/cEnBridge.h"
#include "entities/movement/cPathMove.h"

using namespace trapstest;

// Loads line_bridges.xml afresh for each test and looks up its three bridges by link number: 0
// travels on its own, 70 waits for a switch, 71 is a door. The tests play the switch themselves
// through the board's button_run and button_cancell.
class BridgesTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_bridges.xml");
        moving = withLink<cEnBridge>(0);
        switched = withLink<cEnBridge>(70);
        door = withLink<cEnBridge>(71);
        // A failed lookup stops the test here, before its body can use a null pointer.
        ASSERT_TRUE(moving && switched && door);
    }
    // Body positions are in metres; at 32 pixels to the metre the results are in the level's
    // pixels.
    static b2Vec2 at(cEnBridge* b) { return 32.f * b->getBody()->GetPosition(); }
    cEnBridge* moving = nullptr;
    cEnBridge* switched = nullptr;
    cEnBridge* door = nullptr;
};

TEST_F(BridgesTest, MovingBridgeTravelsOnAndOffScreen) {
    const float x0 = at(moving).x;
    seconds(1.f);
    const float x1 = at(moving).x;
    EXPECT_GT(x1, x0 + 20.f);
    // loadLevel made the view cover the whole level, so it has to be replaced to put the bridge
    // out of sight.
    board->viewRect = engine::Rect(5000.f, 5000.f, 10.f, 10.f);  // all off screen
    seconds(1.f);
    EXPECT_GT(at(moving).x, x1 + 20.f) << "bridges keep moving off screen";
}

TEST_F(BridgesTest, SwitchedBridgeWaitsForItsLink) {
    const float x0 = at(switched).x;
    seconds(1.f);
    EXPECT_NEAR(at(switched).x, x0, 0.5f);
    board->button_run(70, 0);
    seconds(1.f);
    const float x1 = at(switched).x;
    EXPECT_GT(x1, x0 + 20.f);
    board->button_cancell(70);
    seconds(1.f);
    EXPECT_NEAR(at(switched).x, x1, 3.f) << "withdrawn: it stops where it is";
}

TEST_F(BridgesTest, DoorOpensOnItsLinkAndClosesWhenWithdrawn) {
    const float y0 = at(door).y;
    seconds(1.f);
    EXPECT_NEAR(at(door).y, y0, 0.5f) << "a door starts shut";
    EXPECT_FALSE(board->door_is_open(71));
    board->button_run(71, 0);
    // Checked before any frame runs: the door counts as open from the call, not from its arrival.
    EXPECT_TRUE(board->door_is_open(71));
    seconds(5.f);
    EXPECT_NEAR(at(door).y, 300.f, 6.f);  // within the controller's arrival distance
    board->button_cancell(71);
    seconds(5.f);
    EXPECT_NEAR(at(door).y, y0, 6.f);
}

TEST_F(BridgesTest, BridgeWithoutAControllerIgnoresItsLink) {
    // With the path controller gone, both link calls must still return normally and leave the
    // bridge in place.
    switched->move = nullptr;
    const b2Vec2 before = at(switched);
    board->button_run(70, 0);
    seconds(0.5f);
    board->button_cancell(70);
    EXPECT_NEAR(at(switched).x, before.x, 0.5f);
}
