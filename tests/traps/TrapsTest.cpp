// Spikes, saws and presses in a real world.
#include "TrapsFixture.h"
#include "entities/traps/cEnPress.h"
#include "entities/traps/cEnSaw.h"
#include "entities/traps/cEnSpikes.h"

using namespace trapstest;

// Puts a probe body in the way of spikes, saws and presses in a loaded physics level, lets time
// run and checks what the trap did. A test finds its trap through the fixture or by casting
// board->levelEntities, then reads the board status, the shown frame, the pressing flag and the
// joint's motor speed. Time adds up within a test, so the order and length of the waits decide
// which phase of a trap is being checked.
class TrapsTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_traps.xml");
    }
    // Two statuses count as death because the board may already have moved from one to the other
    // when a test looks after its wait.
    bool dead() const {
        return board->getLevelStatus() == BoardStatusDeath || board->getLevelStatus() == BoardStatusAfterDeath;
    }
    // A joint that is not prismatic is cast to revolute, so call this just for those two kinds. A
    // missing index throws from at().
    static float motor(cEntity* e, size_t joint = 0) {
        b2Joint* j = e->joints.at(joint);
        return j->GetType() == e_prismaticJoint ? static_cast<b2PrismaticJoint*>(j)->GetMotorSpeed()
                                                : static_cast<b2RevoluteJoint*>(j)->GetMotorSpeed();
    }
};

TEST_F(TrapsTest, SpikesKillTheSkullOnTheirPoints) {
    cEnSpikes* spikes = first<cEnSpikes>();
    ASSERT_EQ(spikes->kindType, cEnSpikes::KindStatic);
    probe(engine::Vec2(132.f, 130.f));
    seconds(0.5f);
    EXPECT_TRUE(dead());
    EXPECT_EQ(frameOf(spikes), 1);
}

TEST_F(TrapsTest, SpikesOnlyShowWhenSomethingElseTouchesThem) {
    cEnSpikes* spikes = first<cEnSpikes>();
    cEntity* box = probe(engine::Vec2(132.f, 130.f), GameObjCommon);
    seconds(0.5f);
    EXPECT_FALSE(dead());
    EXPECT_EQ(frameOf(spikes), 1) << "the warning zone shows the red frame";
    EXPECT_GE(spikes->kindCounter, 1);
    takeAway(box);
    frames(3);
    EXPECT_EQ(frameOf(spikes), 0);
    // The count has to fall back to exactly 0 once the box is gone; a contact left counted would
    // keep the red frame on.
    EXPECT_EQ(spikes->kindCounter, 0);
}

TEST_F(TrapsTest, SawKillsTheSkullOnceOnAnyFixture) {
    cEnSaw* saw = first<cEnSaw>();
    probe(engine::Vec2(350.f, 280.f));
    seconds(0.5f);
    EXPECT_TRUE(dead());
    EXPECT_EQ(frameOf(saw), 1);
    // Half a second of contact still counts as one kill and costs one life.
    EXPECT_EQ(saw->kindCounter, 1);
    EXPECT_EQ(profile->Life, 2) << "one life taken";
}

TEST_F(TrapsTest, AutomaticPressClosesAndOpensOnItsTimes) {
    cEnPress* press = nullptr;
    // The last match wins, and the head is an automatic press too, so the child count checked
    // below confirms that the base was found.
    for (cEntity* e : board->levelEntities)
        if (auto* p = dynamic_cast<cEnPress*>(e); p && p->kindType == cEnPress::KindAutomatic) press = p;
    ASSERT_NE(press, nullptr);
    ASSERT_EQ(press->children.size(), 1u);
    cEnPress* head = dynamic_cast<cEnPress*>(press->children[0]);
    ASSERT_NE(head, nullptr) << "the head is a press of the same kind";
    EXPECT_EQ(head->kindType, cEnPress::KindAutomatic);
    const float top = head->getBody()->GetPosition().y;

    // The waits bracket both switches: still open at 0.45 s, pressing at 0.55 s, still down at 1.0
    // s, open again at 1.1 s.
    seconds(0.45f);
    EXPECT_FALSE(press->pressing);
    seconds(0.1f);
    EXPECT_TRUE(press->pressing);
    EXPECT_TRUE(head->pressing);
    EXPECT_FLOAT_EQ(motor(press), -6.f);
    const sSoundVolumeEffect* thump = soundOf("trap_press");
    ASSERT_NE(thump, nullptr);
    EXPECT_FALSE(thump->everywhere);
    seconds(0.45f);
    // Box2D's y grows upward here, so a closing head loses height.
    EXPECT_LT(head->getBody()->GetPosition().y, top - 1.f);
    seconds(0.1f);
    EXPECT_FALSE(press->pressing);
    EXPECT_FALSE(head->pressing);
    EXPECT_FLOAT_EQ(motor(press), 0.6f);
}

TEST_F(TrapsTest, AutomaticPressKillsOnlyWhilePressing) {
    // Under the open head, touching its face: no harm while it is open.
    cEntity* egg = probe(engine::Vec2(608.f, 378.f));
    // Without gravity the probe stays where it was put instead of falling away from the head.
    egg->getBody()->SetGravityScale(0.f);
    // Ends before the first closing, which comes at about 0.5 s.
    seconds(0.4f);
    EXPECT_FALSE(dead());
    takeAway(egg);
    // Lower down, where the closing head reaches it.
    cEntity* other = probe(engine::Vec2(608.f, 300.f));
    other->getBody()->SetGravityScale(0.f);
    // Runs on to about 1.2 s, which takes in the whole closing phase.
    seconds(0.8f);
    EXPECT_TRUE(dead());
}

TEST_F(TrapsTest, DoorPressOpensOnItsLinkAndClosesWhenWithdrawn) {
    cEnPress* door = withLink<cEnPress>(50);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->pressing) << "a door press starts shut";
    EXPECT_FLOAT_EQ(motor(door), -0.6f);
    // The door reacts inside the call: flag, motor direction and sound have changed before a frame
    // is stepped.
    board->button_run(50, 0);
    EXPECT_FALSE(door->pressing);
    EXPECT_TRUE(door->openedBySwitch);
    EXPECT_FLOAT_EQ(motor(door), 0.6f);
    EXPECT_TRUE(board->door_is_open(50));
    EXPECT_EQ(soundsOf("trap_op"), 1);
    ASSERT_NE(soundOf("trap_op"), nullptr);
    EXPECT_TRUE(soundOf("trap_op")->everywhere);
    board->button_run(50, 0);
    EXPECT_EQ(soundsOf("trap_op"), 1) << "an open door does not open again";

    board->button_cancell(50);
    EXPECT_TRUE(door->pressing);
    EXPECT_FLOAT_EQ(motor(door), -0.6f);
    EXPECT_FALSE(board->door_is_open(50));
    EXPECT_EQ(soundsOf("trap_cl"), 1);
    // Withdrawing the link from a door that is already shut must not sound again.
    board->button_cancell(50);
    EXPECT_EQ(soundsOf("trap_cl"), 1);
}

TEST_F(TrapsTest, DoorPressKeepsMovingOffScreen) {
    cEnPress* door = withLink<cEnPress>(50);
    b2Body* head = door->children[0]->getBody();
    seconds(2.f);  // shuts itself from the top
    const float y = head->GetPosition().y;
    board->viewRect = engine::Rect(3000.f, 3000.f, 10.f, 10.f);  // nothing on screen
    board->button_run(50, 0);
    seconds(2.f);
    EXPECT_TRUE(head->IsAwake());
    // Box2D does not move sleeping bodies, so a head allowed to sleep could stop halfway.
    EXPECT_FALSE(head->IsSleepingAllowed());
    // At 0.6 a second the head could travel 1.2 in two seconds; 0.5 leaves room for a slow start
    // or a stop at its limit.
    EXPECT_GT(head->GetPosition().y, y + 0.5f) << "it kept opening";
    EXPECT_GT(door->accumulator, 1.9f);
}

TEST_F(TrapsTest, TurningSpikesSpinAtTheirSpeedAndKillWithTheirBar) {
    cEnSpikes* turning = nullptr;
    for (cEntity* e : board->levelEntities)
        if (auto* s = dynamic_cast<cEnSpikes*>(e); s && s->kindType == cEnSpikes::KindTurning) turning = s;
    ASSERT_NE(turning, nullptr);
    EXPECT_FLOAT_EQ(motor(turning), 2.f);
    cEnSpikes* bar = dynamic_cast<cEnSpikes*>(turning->children.at(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kindType, cEnSpikes::KindTurning);
    frames(30);
    EXPECT_GT(std::abs(bar->getBody()->GetAngularVelocity()), 1.f);
    // The probe hangs 70 pixels to the side of x = 1300, in the path of the turning bar.
    cEntity* egg = probe(engine::Vec2(1300.f + 70.f, 400.f));
    egg->getBody()->SetGravityScale(0.f);
    seconds(1.f);
    EXPECT_TRUE(dead());
}

TEST_F(TrapsTest, MovingSawGoesOutComesBackWithItsSoundAndAlwaysKills) {
    cEnPress* saw = nullptr;
    for (cEntity* e : board->levelEntities)
        if (auto* p = dynamic_cast<cEnPress*>(e); p && p->kindType == cEnPress::KindMovingSaw) saw = p;
    ASSERT_NE(saw, nullptr);
    ASSERT_EQ(saw->joints.size(), 2u);
    // Two waits of 1.05 s land in different phases: going out at 1.05 s, coming back at 2.1 s.
    seconds(1.05f);
    EXPECT_TRUE(saw->pressing);
    EXPECT_FLOAT_EQ(motor(saw), 3.f);
    EXPECT_EQ(soundsOf("trap_saw"), 0);
    seconds(1.05f);
    EXPECT_FALSE(saw->pressing);
    EXPECT_FLOAT_EQ(motor(saw), -3.f);
    const sSoundVolumeEffect* buzz = soundOf("trap_saw");
    ASSERT_NE(buzz, nullptr);
    EXPECT_TRUE(buzz->loop);
    EXPECT_FALSE(buzz->everywhere);

    const b2Vec2 blade = saw->children.at(1)->getBody()->GetPosition();
    // Metres become pixels at 32 to one. The egg starts 40 pixels, or 1.25 m, above the blade and
    // at 3 m/s covers 1.5 m in the half second.
    cEntity* egg = probe(engine::Vec2(blade.x * 32.f, blade.y * 32.f + 40.f));
    egg->getBody()->SetGravityScale(0.f);
    egg->getBody()->SetLinearVelocity(b2Vec2(0.f, -3.f));
    seconds(0.5f);
    EXPECT_TRUE(dead()) << "deadly whether going or coming";
}
