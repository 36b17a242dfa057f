// Pressure plates and levers in a real world: who presses, what they fire and when.
#include <cmath>

#include "TrapsFixture.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/traps/cEnButton.h"
#include "entities/traps/cEnCube.h"
#include "entities/movement/cPathMove.h"

using namespace trapstest;

namespace {

// Resting on a plate placed at (x, 64): the plate's top is at 72.
engine::Vec2 onPlate(float x) { return engine::Vec2(x + 32.f, 96.f); }

}  // namespace

// Loads a row of plates, each found by its link number and pressed by dropping a probe at the
// plate's x. A test usually puts a LinkSpy on the same link before the press, lets frames run so
// that Box2D can begin or end contacts, then compares the spy's counts with the plate's picture
// frame: 1 pressed, 0 released.
class PlatesTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_plates.xml");
    }
};

TEST_F(PlatesTest, LatchingPlateStaysSwitchedWhenTheEggLeaves) {
    LinkSpy* link = spy(10);
    cEnButton* plate = withLink<cEnButton>(10);
    ASSERT_NE(plate, nullptr);
    // Plate 10 stands at x 100, so the ball starts at (132, 96), above the plate's middle.
    cEntity* egg = probe(onPlate(100));
    frames(10);
    EXPECT_EQ(frameOf(plate), 1);
    EXPECT_EQ(link->runs, 1);

    takeAway(egg);
    // Moving a body does not end its contacts by itself; a world step has to pass before the plate
    // learns that the ball left.
    frames(10);
    EXPECT_EQ(frameOf(plate), 0);
    EXPECT_EQ(link->runs, 1);
    EXPECT_EQ(link->cancels, 0) << "leaving a latching plate withdraws nothing";

    place(egg, onPlate(100));  // every press fires again
    // takeAway switched the ball's gravity off and place does not restore it; without this line
    // the ball would have no weight to press with.
    egg->getBody()->SetGravityScale(1.f);
    frames(10);
    EXPECT_EQ(link->runs, 2);
    EXPECT_EQ(link->cancels, 0);
}

TEST_F(PlatesTest, TimedPlateReleasesItsDelayAfterTheLastBodyLeft) {
    LinkSpy* link = spy(11);
    cEnButton* plate = withLink<cEnButton>(11);
    ASSERT_NE(plate, nullptr);
    // The waits below are chosen around this half second, so a changed level file stops the test
    // here instead of failing later on timing.
    ASSERT_FLOAT_EQ(plate->kindParam.x, 0.5f);
    cEntity* a = probe(onPlate(300));
    frames(5);
    EXPECT_EQ(link->runs, 1);
    seconds(2.f);  // the delay does not run while something stands on it
    EXPECT_EQ(link->cancels, 0);
    EXPECT_EQ(frameOf(plate), 1);

    takeAway(a);
    // 18 frames, short of the 30 that make up the delay.
    seconds(0.3f);
    EXPECT_EQ(link->cancels, 0);
    // A second body steps on during the count and off again: the delay starts anew.
    cEntity* b = probe(onPlate(300), GameObjCommon);
    frames(10);
    EXPECT_EQ(link->runs, 1) << "an active timed plate does not fire again";
    takeAway(b);
    // Two frames let the contact end, then 24 more pass: 26 in all, under the delay of 30. Counted
    // from the first ball's leaving it is already 54 frames, so a delay that had not started anew
    // would have run out.
    frames(2);
    seconds(0.4f);
    EXPECT_EQ(link->cancels, 0);
    EXPECT_EQ(frameOf(plate), 1);
    // 12 more frames bring the count to 38, past the 30 of the delay.
    seconds(0.2f);
    EXPECT_EQ(link->cancels, 1);
    EXPECT_EQ(frameOf(plate), 0);
    EXPECT_FALSE(plate->active);
    // A further second shows that the release happens once and the timer does not go round again.
    seconds(1.f);
    EXPECT_EQ(link->cancels, 1);
}

TEST_F(PlatesTest, HoldPlateWithdrawsWhenTheLastBodyLeaves) {
    LinkSpy* link = spy(12);
    cEnButton* plate = withLink<cEnButton>(12);
    cEntity* a = probe(onPlate(500) + engine::Vec2(-8.f, 0.f));
    cEntity* b = probe(onPlate(500) + engine::Vec2(8.f, 0.f), GameObjCommon);
    // The balls stand 16 pixels apart and overlap; without this filter they would push each other
    // off the plate.
    apart(b);
    frames(40);
    // This kind fires for each body that steps on, while the withdrawal waits until kindCounter is
    // back at 0: two runs here, one cancel at the end.
    EXPECT_EQ(link->runs, 2);
    EXPECT_EQ(plate->kindCounter, 2);
    takeAway(a);
    frames(5);
    EXPECT_EQ(link->cancels, 0);
    EXPECT_EQ(frameOf(plate), 1);
    takeAway(b);
    frames(5);
    EXPECT_EQ(link->cancels, 1);
    EXPECT_EQ(frameOf(plate), 0);
}

TEST_F(PlatesTest, CancelPlateWithdrawsItsLinkOnPress) {
    LinkSpy* link = spy(13);
    probe(onPlate(700));
    frames(10);
    EXPECT_EQ(link->cancels, 1);
    // This kind turns the usual call round: a press reaches the link as a withdrawal, and nothing
    // is ever run.
    EXPECT_EQ(link->runs, 0);
    EXPECT_EQ(frameOf(withLink<cEnButton>(13)), 1);
}

// The flying machine is too light for plates; only the fireball plate notices it.
TEST_F(PlatesTest, TheFlyPressesOnlyTheFireballPlate) {
    struct Case {
        int link;
        float x;
        bool pressed;
    };
    const Case cases[] = {{10, 100, false}, {11, 300, false}, {12, 500, false},
                          {13, 700, false}, {7, 900, false},  {14, 1100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        LinkSpy* link = spy(c.link);
        cEntity* fly = probe(onPlate(c.x), GameObjPlayerFly);
        frames(10);
        cEnButton* plate = withLink<cEnButton>(c.link);
        EXPECT_EQ(frameOf(plate), c.pressed ? 1 : 0);
        // Holds for the fireball plate too: it makes its bullet itself and calls nothing on its
        // link.
        EXPECT_EQ(link->runs + link->cancels, 0);
        takeAway(fly);
        // Lets the contact end before the next case puts another fly into the world.
        frames(3);
    }
    EXPECT_EQ(count<cEnCube>(), 0);
    ASSERT_EQ(count<cEnBullet>(), 1) << "one fireball from the fireball plate";
    const engine::Vec2 at = first<cEnBullet>()->pos;
    EXPECT_NEAR(at.x, 1200.f, 1.f);
    EXPECT_NEAR(at.y, 200.f, 1.f);
}

TEST_F(PlatesTest, FireballPlateShootsOncePerFirstPress) {
    cEntity* a = probe(onPlate(1100));
    cEntity* b = probe(onPlate(1100), GameObjCommon);
    // Both balls start at the same point, so they must be able to pass through each other to rest
    // on the plate together.
    apart(b);
    frames(40);
    EXPECT_EQ(count<cEnBullet>(), 1) << "a second body on the plate shoots nothing";
    takeAway(a);
    takeAway(b);
    frames(5);
    EXPECT_EQ(frameOf(withLink<cEnButton>(14)), 0);
}

TEST_F(PlatesTest, CubePlateDispensesOneCubeThatLivesItsLinkNumberInSeconds) {
    cEntity* egg = probe(onPlate(900));
    frames(2);
    ASSERT_EQ(count<cEnCube>(), 1);
    cEnCube* cube = first<cEnCube>();
    // The plate's link number is 7, and the cube takes it as its life in seconds.
    EXPECT_FLOAT_EQ(cube->life, 7.f);
    EXPECT_EQ(cube->status, CubeStatusLife);
    EXPECT_NEAR(cube->pos.x, 1000.f, 0.5f);
    EXPECT_NEAR(cube->pos.y, 400.f, 0.5f);

    // The egg is still on the plate, so this body raises the count from one to two, which is not a
    // first press.
    cEntity* other = probe(onPlate(900), GameObjCommon);
    apart(other);
    frames(5);
    EXPECT_EQ(count<cEnCube>(), 1) << "a second body on the occupied plate dispenses nothing";
    takeAway(other);
    frames(3);

    // About 10 frames have passed since the cube appeared. With these 396 it is some 6.8 seconds
    // old, just short of its 7.
    seconds(6.6f);
    EXPECT_EQ(cube->status, CubeStatusLife);
    // Now about 7.1 seconds old: the life is over and the warning has begun.
    seconds(0.3f);
    EXPECT_EQ(cube->status, CubeStatusBlink);
    EXPECT_TRUE(cube->picture->timeline.isPlaying()) << "the cube warns before it goes";
    // Now about 8.1 seconds old, so the blinking lasted roughly one second.
    seconds(1.05f);
    EXPECT_EQ(cube->status, CubeStatusGone);
    // The body outlives the change to Gone: the cube stops colliding but stays in the world, which
    // the fall at the end of the test relies on.
    b2Body* body = cube->getBody();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_EQ(f->GetFilterData().maskBits, 0) << "a gone cube meets nothing";
        // Box2D never lets two fixtures of the same negative group collide, and the egg's fixtures
        // carry -16 as well.
        EXPECT_EQ(f->GetFilterData().groupIndex, -16);
    }
    EXPECT_TRUE(cube->actionTimerOn);
    takeAway(egg);
    // The plate has to see the egg leave first; with no step between taking it away and putting it
    // back there would be no new press.
    frames(3);
    place(egg, onPlate(900));
    egg->getBody()->SetGravityScale(1.f);
    frames(5);
    // The gone cube still counts, being in the level's entity list, so two means one new cube.
    EXPECT_EQ(count<cEnCube>(), 2) << "stepping on the empty plate again dispenses a new cube";
    const float y = body->GetPosition().y;
    frames(30);
    // y points up, and the fall has to exceed one metre, which is 32 pixels.
    EXPECT_LT(body->GetPosition().y, y - 1.f) << "it falls through the ground";
}

TEST_F(PlatesTest, LiftPlateRisesWhileTheEggIsOnItAndReturnsWhenItLeaves) {
    cEnButton* lift = withLink<cEnButton>(15);
    ASSERT_NE(lift, nullptr);
    // The lift is driven by a path controller, and its direction is what the egg's presence
    // changes.
    cPathMove* path = dynamic_cast<cPathMove*>(lift->move);
    ASSERT_NE(path, nullptr);
    // Lift heights stay in metres here, so a tolerance of 0.05 is 1.6 pixels.
    const float restY = lift->getBody()->GetPosition().y;
    frames(30);
    EXPECT_NEAR(lift->getBody()->GetPosition().y, restY, 0.05f) << "at rest on its first point";

    cEntity* box = probe(engine::Vec2(1400.f, 120.f), GameObjCommon);
    frames(30);
    EXPECT_NEAR(lift->getBody()->GetPosition().y, restY, 0.05f) << "only the egg moves the lift";
    // Sixty pixels beside the box, so both can ride together.
    cEntity* egg = probe(engine::Vec2(1340.f, 120.f));
    seconds(1.f);
    // After a second the lift may still be climbing or may have reached its end; either is
    // accepted, as the height check below proves that it rose.
    EXPECT_EQ(path->getDirectionType() == MoveDirForward || path->getDirectionType() == MoveDirStop, true);
    const float upY = lift->getBody()->GetPosition().y;
    EXPECT_GT(upY, restY + 1.f);

    // The box getting off does not send the lift home while the egg still rides it.
    takeAway(box);
    frames(10);
    // A strict comparison: the lift must still gain height in these ten frames, not merely hold
    // its place.
    EXPECT_GT(lift->getBody()->GetPosition().y, upY);

    takeAway(egg);
    seconds(4.f);
    EXPECT_NEAR(lift->getBody()->GetPosition().y, restY, 0.2f);
}

TEST_F(PlatesTest, PitStopPlateIsReachedByTheEggOnly) {
    cEnButton* pit = withLink<cEnButton>(3);
    ASSERT_NE(pit, nullptr);
    cEntity* fly = probe(onPlate(1500), GameObjPlayerFly);
    frames(10);
    EXPECT_FALSE(board->pitStopReached);
    takeAway(fly);
    frames(3);

    probe(onPlate(1500));
    frames(10);
    EXPECT_TRUE(board->pitStopReached);
    // The stop's number is the plate's link number, 3.
    EXPECT_EQ(board->pitStopNumber, 3);
    EXPECT_EQ(frameOf(pit), 1);
    EXPECT_TRUE(pit->picture->timeline.isPlaying());
    const sSoundVolumeEffect* ring = soundOf("trap_pit");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->everywhere);
    // The event name is made of world 2 and level 5, set by the fixture, and the link number 3.
    EXPECT_EQ(bridge.countEvent("kivPitStop_lev_2_5_3"), 1);
}

// A body that carries a sensor of its own (whose tag reads as static) comes and goes over
// a plate: the sensor neither presses nor releases it, so the plate keeps working.
TEST_F(PlatesTest, BodyWithItsOwnSensorLeavesThePlateWorking) {
    LinkSpy* link = spy(10);
    cEnButton* plate = withLink<cEnButton>(10);
    cEntity* egg = probe(onPlate(100));
    b2CircleShape ring;
    // A 30 pixel radius in metres. Box2D copies the shape when the fixture is created, so a local
    // one is enough.
    ring.m_radius = 30.f / 32.f;
    b2FixtureDef def;
    def.shape = &ring;
    def.isSensor = true;
    // The egg's own category and mask, so the sensor meets the same plates as the ball does.
    def.filter.categoryBits = 0x0080;
    def.filter.maskBits = 0x007C;
    egg->sensorTag.owner = egg;
    egg->sensorTag.body = egg->getBody();
    egg->sensorTag.isSensor = true;
    // The tag must be in the definition before CreateFixture, since contacts find the owner
    // through it.
    def.userData.pointer = egg->sensorTag.asUserData();
    egg->getBody()->CreateFixture(&def);
    // Repeated because a miscount may not show on the first visit: if the sensor's begin or end
    // were counted on one side only, kindCounter would drift away from 0 with each pass.
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        place(egg, onPlate(100));
        egg->getBody()->SetGravityScale(1.f);
        frames(10);
        EXPECT_EQ(link->runs, pass);
        EXPECT_EQ(frameOf(plate), 1);
        takeAway(egg);
        frames(5);
        EXPECT_EQ(plate->kindCounter, 0);
        EXPECT_EQ(frameOf(plate), 0);
    }
}

// A plate whose count went wrong (negative) ignores everything.
TEST_F(PlatesTest, PlateWithANegativeCountIgnoresContacts) {
    LinkSpy* link = spy(10);
    // Set before the ball lands, so its first contact already meets -1.
    withLink<cEnButton>(10)->kindCounter = -1;
    probe(onPlate(100));
    frames(10);
    EXPECT_EQ(link->runs, 0);
    EXPECT_EQ(frameOf(withLink<cEnButton>(10)), 0);
}

// --- levers ---

class LeversTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_levers.xml");
    }
    // The handle is the lever's first joint child, a body of its own; the lever's own body is the
    // base.
    static b2Body* handle(cEnButton* lever) { return lever->children.at(0)->getBody(); }
    static float angle(cEnButton* lever) {
        // Radians, signed by Box2D: positive is counter-clockwise. The cast is unchecked and
        // relies on the first joint being the handle's hinge.
        return static_cast<b2RevoluteJoint*>(lever->joints.at(0))->GetJointAngle();
    }
    // A heavy ball rolling into the handle's top from the left (dir 1) or right (-1).
    void push(cEnButton* lever, float dir) {
        // The hinge lies 24 pixels right of and 20 above the base's position.
        const b2Vec2 pivot = lever->getBody()->GetPosition() + b2Vec2(24.f / 32.f, 20.f / 32.f);
        // Starts 110 pixels to one side of the hinge and 55 above it, which aims at the handle's
        // top. At 8 metres a second it would cover about 205 pixels in 0.8 seconds, enough to pass
        // to the other side.
        cEntity* ball = probe(engine::Vec2(pivot.x * 32.f - dir * 110.f, pivot.y * 32.f + 55.f));
        // Without gravity the ball keeps its height and does not drop onto the base.
        ball->getBody()->SetGravityScale(0.f);
        ball->getBody()->SetLinearVelocity(b2Vec2(dir * 8.f, 0.f));
        seconds(0.8f);
        takeAway(ball);
        // With the ball gone the handle settles by itself, so callers read a resting angle.
        seconds(0.5f);
    }
};

TEST_F(LeversTest, LeverFiresOncePerSwingAndSendsOneEvent) {
    LinkSpy* link = spy(20);
    // The kind is given so that no other button on link 20 can be picked.
    cEnButton* lever = withLink<cEnButton>(20, cEnButton::KindLever);
    ASSERT_NE(lever, nullptr);
    // Lets the handle fall to its side first; taking up this starting position must not fire
    // anything.
    seconds(0.5f);
    EXPECT_GT(angle(lever), 0.f) << "it starts on its positive side";
    EXPECT_EQ(lever->leverState, 1);
    EXPECT_EQ(link->runs + link->cancels, 0);

    // Pushing the top to the right turns the handle clockwise, so the angle becomes negative, and
    // that crossing runs the link.
    push(lever, 1.f);
    EXPECT_LT(angle(lever), 0.f);
    EXPECT_EQ(link->runs, 1);
    EXPECT_EQ(link->cancels, 0);
    EXPECT_EQ(frameOf(lever), 1);
    EXPECT_EQ(bridge.countEvent("kivLever_lev_2_5_20"), 1);
    for (const auto& e : bridge.events()) {
        if (e.first == "kivLever_lev_2_5_20") {
            EXPECT_EQ(e.second, "0");
        }
    }
    const sSoundVolumeEffect* click = soundOf("trap_lever");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->everywhere);
    EXPECT_TRUE(board->door_is_open(20)) << "the door on the lever's link opened";
    seconds(1.f);
    EXPECT_EQ(link->runs, 1) << "resting on the negative side fires nothing more";

    push(lever, -1.f);
    EXPECT_GT(angle(lever), 0.f);
    EXPECT_EQ(link->cancels, 1);
    EXPECT_EQ(link->runs, 1);
    EXPECT_EQ(frameOf(lever), 0);
    // Swinging back withdraws the link but sends no event; only the next swing forward raises this
    // to 2.
    EXPECT_EQ(bridge.countEvent("kivLever_lev_2_5_20"), 1);

    push(lever, 1.f);
    EXPECT_EQ(link->runs, 2);
    EXPECT_EQ(bridge.countEvent("kivLever_lev_2_5_20"), 2);
}

TEST_F(LeversTest, AnotherSwitchWithdrawingTheLinkSwingsTheLeverBack) {
    LinkSpy* link = spy(20);
    cEnButton* lever = withLink<cEnButton>(20, cEnButton::KindLever);
    seconds(0.5f);
    push(lever, 1.f);
    ASSERT_LT(angle(lever), 0.f);
    // Stands for another switch on the link. The lever answers by swinging back, and its own
    // crossing withdraws the link once more; exactly two shows that this second call does not
    // start the round again.
    board->button_cancell(20);
    seconds(1.f);
    EXPECT_GT(angle(lever), 0.f);
    EXPECT_EQ(lever->leverState, 1);
    EXPECT_EQ(link->cancels, 2) << "the outside withdrawal, then the lever's own on its way back";
}

TEST_F(LeversTest, WorldOneLeverEventNamesTheLevelAlone) {
    // Changed after the level was loaded: the event name is put together from the profile when the
    // lever swings. World 1 gives lev_9_20, where world 2 would put its own number in front of the
    // level.
    profile->curWorld = 1;
    profile->curLevel = 9;
    cEnButton* lever = withLink<cEnButton>(20, cEnButton::KindLever);
    seconds(0.5f);
    push(lever, 1.f);
    EXPECT_EQ(bridge.countEvent("kivLever_lev_9_20"), 1);
}

TEST_F(LeversTest, FourPositionLeverFiresOnEverySectorItEnters) {
    LinkSpy* link = spy(21);
    cEnButton* lever = withLink<cEnButton>(21);
    ASSERT_NE(lever, nullptr);
    ASSERT_EQ(lever->kindType, cEnButton::KindLever4);
    std::vector<int> states;
    // Turns the handle at speed w until its angle passes the limit, noting the lever's state
    // whenever it changes. The speed is set again each frame because gravity and the joint would
    // alter it, and 300 frames bound the loop if the limit is never reached.
    auto drive = [&](float w, float until) {
        for (int i = 0; i < 300; ++i) {
            handle(lever)->SetAngularVelocity(w);
            frames(1);
            if (states.empty() || states.back() != lever->leverState) states.push_back(lever->leverState);
            if ((w > 0.f && angle(lever) > until) || (w < 0.f && angle(lever) < until)) return;
        }
    };
    drive(2.f, 1.0f);    // up through sector 1 into sector 0
    drive(-2.f, -1.0f);  // down through 1, 2 into 3
    const std::vector<int> expected = {0, 1, 0, 1, 2, 3};
    // The first entry is the start state (0) before the handle moved.
    EXPECT_EQ(states, expected);
    // Six states were noted and the first is the starting one, which leaves five sectors entered
    // and five runs; going back through a sector fires again.
    EXPECT_EQ(link->runs, 5);
    EXPECT_EQ(frameOf(lever), 3);
    EXPECT_EQ(link->cancels, 0);
}

TEST_F(LeversTest, CubeLeverCastsACubeLivingItsLinkNumberInSeconds) {
    cEnButton* lever = withLink<cEnButton>(5);
    ASSERT_EQ(lever->kindType, cEnButton::KindCubeLever);
    seconds(0.5f);
    EXPECT_EQ(count<cEnCube>(), 0);
    push(lever, 1.f);
    ASSERT_EQ(count<cEnCube>(), 1);
    cEnCube* cube = first<cEnCube>();
    EXPECT_FLOAT_EQ(cube->life, 5.f);
    EXPECT_NEAR(cube->pos.x, 700.f, 0.5f);
    EXPECT_NEAR(cube->pos.y, 400.f, 0.5f);
    const sSoundVolumeEffect* cast = soundOf("trap_cast");
    ASSERT_NE(cast, nullptr) << "the cube's own cast sound";
    EXPECT_TRUE(cast->everywhere);
    EXPECT_NEAR(cast->position.x, 700.f, 0.5f);

    // The swing back casts nothing. The three pushes take 3.9 seconds together, less than the
    // first cube's 5, so it is still alive when the second one appears.
    push(lever, -1.f);
    EXPECT_EQ(count<cEnCube>(), 1);
    push(lever, 1.f);
    EXPECT_EQ(count<cEnCube>(), 2);
}
