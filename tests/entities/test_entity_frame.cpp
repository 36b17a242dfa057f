// The per-frame coupling: picture sync, visibility, z-order, stopping off screen,
// controllers driving bodies, fall and hit detection.
#include <gtest/gtest.h>

#include <vector>

#include "EntityTestUtil.h"
#include "widgets/SpriteUV.h"
#include "entities/movement/cPathMove.h"
#include "widgets/cPicture.h"

using namespace enttest;

namespace {

// Counts the kind hooks.
class ProbeEntity : public cEntity {
public:
    // Replaces the base hook without calling it, so a test sees how often cEntity chose to report
    // and nothing of what the hook would go on to do.
    void fall_detect() override { ++falls; }
    void touch_detect() override { ++touches; }
    int falls = 0;
    int touches = 0;
};

const engine::Rect kScreen(0.f, 0.f, 1334.f, 750.f);

}  // namespace

TEST(EntityFrame, PictureFollowsTheBody) {
    struct Case { int typeFixture; engine::Vec2 anchor; };
    // The fixture type decides the anchor: the body built from points gets 0, 0, the circle gets
    // the middle of the sprite.
    for (Case c : {Case{0, {0.f, 0.f}}, Case{1, {0.5f, 0.5f}}}) {
        Loaded e(entityXml("TypeBody=\"2\" Pos=\"320 160\" Angle=\"30\" TypeFixture=\"" +
                               std::to_string(c.typeFixture) + "\" Radius=\"16\"",
                           squareBody(16)));
        World w;
        e->create_phisic_obj(&w.world);
        ASSERT_NE(e->picture, nullptr);
        ASSERT_NE(e->picture->sprite, nullptr);
        EXPECT_TRUE(e->updatePicturePos(kScreen));
        SpriteUV* s = e->picture->sprite;
        EXPECT_FLOAT_EQ(s->getPositionX(), 320.f);
        EXPECT_FLOAT_EQ(s->getPositionY(), 160.f);
        // The picture keeps its own position and angle beside those of its sprite, and both have
        // to follow the body. In pixels they are back at the 320, 160 of the description.
        EXPECT_EQ(e->picture->pos, engine::Vec2(320.f, 160.f));
        EXPECT_NEAR(s->getRotation(), -30.f, 1e-3f) << "body angle times -57.29578";
        EXPECT_NEAR(e->picture->rotate, -30.f, 1e-3f);
        EXPECT_EQ(s->getAnchorPoint(), c.anchor);
        EXPECT_TRUE(s->isVisible());
    }
}

TEST(EntityFrame, OffScreenBodyHidesItsPictureAndChildren) {
    // Not jointed to anything: the child keeps its place at (0, 0).
    const std::string child = entityXml("TypeBody=\"2\"", squareBody(8) + "<JointSetting ConnectIdBody=\"9\"/>", "C");
    // An x of 2000 lies well past the screen's right edge at 1334.
    Loaded e(entityXml("TypeBody=\"2\" Pos=\"2000 100\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    // The result speaks for this entity alone: it is false even though the child is on screen.
    EXPECT_FALSE(e->updatePicturePos(kScreen));
    EXPECT_FALSE(e->picture->sprite->isVisible());
    // The child sits at (0, 0): on screen, and it decides for itself.
    EXPECT_TRUE(e->children[0]->picture->sprite->isVisible());
}

TEST(EntityFrame, ZOrderGoesToSpritePictureEntityAndNestedPictures) {
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16)));
    e->picture->zSort = 5;
    World w;
    e->create_phisic_obj(&w.world);
    cPicture* nested = cPicture::create();
    nested->zSort = 2;
    e->picture->pictures.push_back(nested);
    e->picture->addChild(nested);
    // Every picture adds its own zSort to the base passed in: 6300 + 5 for the main one and 6300 +
    // 2 for the nested one, which does not build on its parent's 6305. The nested picture gets the
    // value as its global order too.
    e->updateZsortPicture(6300);
    EXPECT_EQ(e->picture->sprite->getLocalZOrder(), 6305);
    EXPECT_EQ(e->picture->getLocalZOrder(), 6305);
    EXPECT_EQ(e.entity->getLocalZOrder(), 6305);
    EXPECT_EQ(nested->getLocalZOrder(), 6302);
    EXPECT_FLOAT_EQ(nested->getGlobalZOrder(), 6302.f);
    drainPool();
}

TEST(EntityFrame, OffScreenEntityIsStoppedOnceAndAllowedToSleep) {
    const std::string child = entityXml("TypeBody=\"2\" Density=\"1\"", squareBody(8), "C");
    Loaded e(entityXml("TypeBody=\"2\" Density=\"1\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
    World w;
    e->create_phisic_obj(&w.world);
    b2Body* b = e->getBody();
    b2Body* cb = e->children[0]->getBody();
    // Both bodies are given some speed first, so the zeros checked below can only come from the
    // call.
    b->SetLinearVelocity(b2Vec2(3.f, 1.f));
    b->SetAngularVelocity(2.f);
    cb->SetLinearVelocity(b2Vec2(-1.f, 0.f));

    // One call on the parent has to stop the joint children too. The frozen flag remembers that it
    // has been done.
    e->stop_phisics_speed(true);
    EXPECT_TRUE(e->frozen);
    EXPECT_EQ(b->GetLinearVelocity(), b2Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(b->GetAngularVelocity(), 0.f);
    EXPECT_EQ(cb->GetLinearVelocity(), b2Vec2(0.f, 0.f));
    EXPECT_TRUE(e->children[0]->frozen);

    // Only once: later frames off screen leave the body alone.
    b->SetLinearVelocity(b2Vec2(0.5f, 0.f));
    e->stop_phisics_speed(true);
    EXPECT_FLOAT_EQ(b->GetLinearVelocity().x, 0.5f);

    b->SetLinearVelocity(b2Vec2(0.f, 0.f));
    // Box2D lets a body sleep after half a second of stillness, so 60 steps of 1/60 s give twice
    // the time needed. The call is repeated every frame, as it is for an entity that stays off
    // screen, and must not keep the body awake.
    for (int i = 0; i < 60 && b->IsAwake(); ++i) {
        e->stop_phisics_speed(true);
        w.step();
    }
    EXPECT_FALSE(b->IsAwake()) << "a still body off screen goes to sleep";

    // Clearing the flag is what lets the entity be stopped again the next time it leaves the
    // screen.
    e->stop_phisics_speed(false);
    EXPECT_FALSE(e->frozen);
}

TEST(EntityFrame, StaticBodyIsNotTouchedWhenStopped) {
    Loaded e(entityXml("TypeBody=\"0\"", squareBody(16)));
    World w;
    e->create_phisic_obj(&w.world);
    e->stop_phisics_speed(true);
    // A static body has no speed to take away, but the entity is still marked as stopped.
    EXPECT_TRUE(e->frozen);
}

TEST(EntityFrame, PathControllerDrivesAKinematicBody) {
    // The path is 320 px, or 10 m, long. At 2 m/s the body covers only a fifth of it during the
    // test, so the turn at the end plays no part.
    const std::string move =
        "<Move><PathMove SpeedNormal=\"120\"><Path><a Pos=\"0 0\"/><b Pos=\"320 0\"/></Path></PathMove></Move>";
    Loaded e(entityXml("TypeBody=\"1\" TypeMove=\"2\"", squareBody(16) + move));
    ASSERT_NE(e->getMove(), nullptr);
    World w;
    e->create_phisic_obj(&w.world);
    float dt = 1.f / 60.f;
    for (int i = 0; i < 60; ++i) {
        // The controller only sets the velocity; the step that follows turns it into movement, so
        // each frame needs both in this order.
        e->math_move(dt);
        w.step();
    }
    // 120 * dt = 2 m/s: one second of travel.
    EXPECT_NEAR(e->getBody()->GetLinearVelocity().x, 2.f, 1e-4f);
    EXPECT_NEAR(e->getBody()->GetPosition().x, 2.f, 0.05f);
}

TEST(EntityFrame, GravityControllerSpinsButLeavesTheLinearVelocity) {
    const std::string move = "<Move><GravityMove RotateMode=\"1\" RotateSpeed=\"120\"/></Move>";
    Loaded e(entityXml("TypeBody=\"2\" TypeMove=\"0\" Density=\"1\"", squareBody(16) + move));
    World w;
    e->create_phisic_obj(&w.world);
    // A speed the controller must leave alone. The world is never stepped here, so gravity can't
    // change it either.
    e->getBody()->SetLinearVelocity(b2Vec2(1.f, 0.f));
    float dt = 1.f / 60.f;
    e->math_move(dt);
    // RotateSpeed times the frame time: 120 / 60 = 2 radians per second.
    EXPECT_FLOAT_EQ(e->getBody()->GetAngularVelocity(), 2.f);
    EXPECT_FLOAT_EQ(e->getBody()->GetLinearVelocity().x, 1.f);
}

TEST(EntityFrame, ControllerTypesFromTheDescription) {
    struct Case { int typeMove; bool hasController; };
    // The description has no Move element at all, yet types 0 to 2 still give a controller.
    // Numbers on either side of that range give none.
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}, Case{-1, false}}) {
        Loaded e(entityXml("TypeMove=\"" + std::to_string(c.typeMove) + "\"", squareBody(16)));
        EXPECT_EQ(e->getMove() != nullptr, c.hasController) << c.typeMove;
    }
}

TEST(EntityFrame, ActionTimerRunsOut) {
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16)));
    // Puts the timer into its starting state, off and at 60 seconds, before the test sets its own
    // values.
    e->pre_work();
    EXPECT_FALSE(e->actionTimerOn);
    EXPECT_FLOAT_EQ(e->actionTimer, 60.f);
    e->actionTimerOn = true;
    e->actionTimer = 0.05f;
    float dt = 0.03f;
    // Takes 0.05 down to 0.02, so the timer is still on; the second call brings it below zero and
    // switches it off.
    e->math_move(dt);
    EXPECT_TRUE(e->actionTimerOn);
    e->math_move(dt);
    EXPECT_FALSE(e->actionTimerOn);
}

// Vertical speeds fed to the body, one per frame of 0.05 s, and the frames that report.
TEST(EntityFrame, FallDetectionReportsLandingsAndReArmsAfterSustainedSpeed) {
    struct Case {
        const char* what;
        std::vector<float> vy;
        int falls;
    };
    // A landing shows up as a fast fall followed by a nearly still frame, here from -10 to -0.5.
    // The other lists begin with this one, so they all start with one report and test what it
    // takes to get another.
    std::vector<float> fall = {-2, -4, -6, -8, -10, -0.5f};  // one landing
    std::vector<float> twoFalls = fall;
    // Eight falling frames last 0.4 s, long enough to arm the detection again, so the slow value
    // at the end counts as a second landing.
    twoFalls.insert(twoFalls.end(), {-2, -3, -4, -5, -6, -7, -8, -9, -0.2f});
    std::vector<float> shortDrop = fall;
    shortDrop.insert(shortDrop.end(), {-3, -4, -5, -0.2f});  // only 0.15 s: not re-armed
    std::vector<float> bouncing = fall;
    // Twenty frames are a full second, which shows that time alone does not re-arm it: the speed
    // has to be there as well.
    for (int i = 0; i < 20; ++i) bouncing.push_back(i % 2 ? 0.8f : -0.9f);  // slow bounces
    std::vector<float> interrupted = fall;
    // Two stretches of 0.15 s with a slow frame between them. They must not be added up, as the
    // slow frame starts the count again.
    interrupted.insert(interrupted.end(), {-3, -4, -5, -0.5f, -3, -4, -5, -0.3f});
    const Case cases[] = {
        {"one landing", fall, 1},
        {"a second fall after 0.3 s", twoFalls, 2},
        {"a short drop after a landing", shortDrop, 1},
        {"bouncing with small speeds", bouncing, 1},
        {"re-arming interrupted", interrupted, 1},
        {"rising then falling", {3, 2, 1, -1, -3, -5, -1}, 1},
    };
    for (const Case& c : cases) {
        auto* probe = new ProbeEntity();
        // The holder takes over the probe and releases it at the end of the pass, so the probe
        // pointer must not be used after that.
        Loaded e(entityXml("TypeBody=\"2\"", squareBody(16)), probe);
        World w;
        e->create_phisic_obj(&w.world);
        probe->fallDetectEnabled = true;
        probe->fallReported = false;  // the level starts with the entity in the air
        float dt = 0.05f;
        for (float vy : c.vy) {
            // The speed is set by hand and the world is never stepped, so the detector sees
            // exactly the numbers in the list.
            e->getBody()->SetLinearVelocity(b2Vec2(0.f, vy));
            e->math_move(dt);
        }
        EXPECT_EQ(probe->falls, c.falls) << c.what;
    }
}

TEST(EntityFrame, NewEntityDoesNotReportUntilArmed) {
    auto* probe = new ProbeEntity();
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16)), probe);
    World w;
    e->create_phisic_obj(&w.world);
    probe->fallDetectEnabled = true;
    float dt = 0.05f;
    // Slow speeds like those of a body settling on the ground. Unlike the test above, fallReported
    // keeps the value a new entity has, so an entity placed at rest doesn't report a landing it
    // never made.
    for (float vy : {-0.5f, -0.8f, -0.2f, 0.f}) {
        e->getBody()->SetLinearVelocity(b2Vec2(0.f, vy));
        e->math_move(dt);
    }
    EXPECT_EQ(probe->falls, 0);
}

TEST(EntityFrame, TouchDetectAboveTheSpeedThresholdAtMostEveryTenthOfASecond) {
    auto* probe = new ProbeEntity();
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16)), probe);
    Loaded other(entityXml("TypeBody=\"2\" Pos=\"200 0\"", squareBody(16)));
    World w;
    e->create_phisic_obj(&w.world);
    other->create_phisic_obj(&w.world);
    probe->touchDetectEnabled = true;
    // A timer below zero means that no cooldown is running, so the first hit that is fast enough
    // counts.
    probe->touchCooldownTimer = -1.f;
    sPhisicsContact c;

    struct Hit { float speed; float dtBefore; int expected; };
    // The limit is the square root of 30: 5.4 squared is 29.16 and stays below it, 5.5 squared is
    // 30.25 and passes. The last hit comes long after the cooldown and is still refused for its
    // speed. The expected numbers are running totals, not counts per hit.
    const Hit hits[] = {
        {5.4f, 0.f, 0},    // below sqrt(30)
        {5.5f, 0.f, 1},    // above
        {9.f, 0.05f, 1},   // within the cooldown
        {9.f, 0.04f, 1},   // 0.09 s: still within
        {9.f, 0.02f, 2},   // 0.11 s
        {1.f, 0.5f, 2},    // slow, long after
    };
    for (const Hit& h : hits) {
        float dt = h.dtBefore;
        // Time for the cooldown passes only through math_move, so the first two hits fall at the
        // same moment.
        if (dt > 0.f) e->math_move(dt);
        other->getBody()->SetLinearVelocity(b2Vec2(0.f, -h.speed));
        // The probe stands still and only the other body moves, so the speed of the hit is that of
        // the other body.
        e->beginContact(&other->bodyTag, &e->bodyTag, c);
        EXPECT_EQ(probe->touches, h.expected) << "speed " << h.speed;
    }
    probe->touchDetectEnabled = false;
    probe->touchCooldownTimer = -1.f;
    e->beginContact(&other->bodyTag, &e->bodyTag, c);
    EXPECT_EQ(probe->touches, 2) << "disabled";
    // Neither a tag without a body nor a null tag has a velocity to read, and both calls must
    // simply return. Detection is switched on again and the cooldown is still at -1, so neither of
    // them ends the calls early.
    cGamePhisicObj bodiless;
    probe->touchDetectEnabled = true;
    e->beginContact(&bodiless, &e->bodyTag, c);
    e->beginContact(nullptr, &e->bodyTag, c);
}

TEST(EntityFrame, DirectPosMovesTheBodyAndThePicture) {
    Loaded e(entityXml("TypeBody=\"2\" TypeMove=\"0\"", squareBody(16)));
    World w;
    e->create_phisic_obj(&w.world);
    // The position is in pixels and becomes 2, 3 in metres, while the angle reaches the body
    // unchanged, in radians.
    e->directPos(engine::Vec2(64.f, 96.f), 0.5f);
    EXPECT_FLOAT_EQ(e->getBody()->GetPosition().x, 2.f);
    EXPECT_FLOAT_EQ(e->getBody()->GetAngle(), 0.5f);
    EXPECT_EQ(e->GetDirectPos(), engine::Vec2(64.f, 96.f));
    EXPECT_FLOAT_EQ(e->picture->sprite->getPositionY(), 96.f);
    // The controller keeps pixels even though it stores them in a b2Vec2, the type otherwise used
    // for metres.
    EXPECT_EQ(e->getMove()->get_position(), b2Vec2(64.f, 96.f));
}

TEST(EntityFrame, SoundLookupByExactName) {
    // "fire" is listed twice and the first entry wins. A name that differs only in case isn't
    // found, and the result is then an empty entry with the index -1, which callers can test for.
    std::vector<sSoundEffect> list = {{"fire", "shot", 3, 0.5f}, {"dead", "boom", 1, 1.f}, {"fire", "x", 9, 1.f}};
    sSoundEffect s = cIdol::findSndIdByName(list, "fire");
    EXPECT_EQ(s.libName, "shot");
    EXPECT_EQ(s.libIndex, 3);
    sSoundEffect none = cIdol::findSndIdByName(list, "Fire");
    EXPECT_EQ(none.libIndex, -1);
    EXPECT_TRUE(none.name.empty());
    EXPECT_TRUE(none.libName.empty());
}

TEST(EntityFrame, ShowAnimateSwitchesTheMainPicture) {
    const std::string lib =
        "<AnimateLib><a Name=\"walk\"><Picture Texture=\"\" Rect=\"0 0 64 48\" ZSort=\"3\"/></a>"
        "<b Name=\"jump\"><Picture Texture=\"\" Rect=\"0 0 16 16\"/></b></AnimateLib>";
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16) + lib));
    ASSERT_EQ(e->animateLib.size(), 2u);
    // The lookup returns the library's own picture and not a copy, so changing it would change the
    // animation for later uses.
    EXPECT_EQ(e->getAnimate("walk"), e->animateLib[0].picture);
    EXPECT_EQ(e->getAnimate("Walk"), nullptr);
    // An anchor that no default would give, so the check below notices if switching the picture
    // resets it.
    e->picture->sprite->setAnchorPoint(engine::Vec2(0.25f, 0.75f));
    // The two numbers are the flips in x and y: 1, 0 mirrors the sprite sideways only.
    e->showAnimate("walk", 1, 0);
    EXPECT_EQ(e->picture->rect, engine::Rect(0, 0, 64, 48));
    EXPECT_TRUE(e->picture->sprite->isFlippedX());
    EXPECT_FALSE(e->picture->sprite->isFlippedY());
    EXPECT_EQ(e->picture->sprite->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
    // An unknown name leaves the current picture in place, so the rect of "walk" must still be
    // there.
    e->showAnimate("none", 0, 1);
    EXPECT_EQ(e->picture->rect, engine::Rect(0, 0, 64, 48));
    drainPool();
}

TEST(EntityFrame, ShowAndHideReachTheJointChildren) {
    const std::string child = entityXml("TypeBody=\"2\"", squareBody(8), "C");
    Loaded e(entityXml("TypeBody=\"2\"", squareBody(16) + "<Joints>" + child + "</Joints>"));
    // No physics world is built, as showing and hiding work on the pictures alone.
    e->hidePicture();
    EXPECT_FALSE(e->picture->isVisible());
    EXPECT_FALSE(e->children[0]->picture->isVisible());
    e->showPicture();
    EXPECT_TRUE(e->picture->isVisible());
    EXPECT_TRUE(e->children[0]->picture->isVisible());
    drainPool();
}

TEST(EntityFrame, UpdatePosPlacesTheSpriteAndTellsTheController) {
    // With a body made from points the sprite's anchor goes back to 0, 0; with a circle the anchor
    // set before the call has to survive.
    struct Case { int typeFixture; bool anchorReset; };
    for (Case c : {Case{0, true}, Case{1, false}}) {
        Loaded e(entityXml("TypeBody=\"2\" TypeMove=\"0\" TypeFixture=\"" + std::to_string(c.typeFixture) + "\"",
                           squareBody(16)));
        e->picture->sprite->setAnchorPoint(engine::Vec2(0.3f, 0.3f));
        // Here the angle is in degrees and goes to sprite and controller unchanged, unlike
        // directPos, which hands the body radians. No body exists in this test, so the call has to
        // work without one.
        e->updatePos(engine::Vec2(100.f, 50.f), 15.f);
        EXPECT_EQ(e->picture->sprite->getPosition(), engine::Vec2(100.f, 50.f));
        EXPECT_FLOAT_EQ(e->picture->sprite->getRotation(), 15.f);
        EXPECT_EQ(e->picture->sprite->getAnchorPoint(), c.anchorReset ? engine::Vec2(0, 0) : engine::Vec2(0.3f, 0.3f));
        EXPECT_EQ(e->getMove()->get_position(), b2Vec2(100.f, 50.f));
        EXPECT_FLOAT_EQ(e->getMove()->get_Angle(), 15.f);
    }
    drainPool();
}
