// The frame loop on a real world: fixed steps, contact queues and their dispatch, deferred
// deletion, fall deaths and the status machine.
#include <algorithm>
#include <string>

#include "BoardFixture.h"
#include "widgets/cPicture.h"

using namespace boardtest;

namespace {

// An entity with a plain box body, recording what the board tells it.
class Probe : public cEntity {
public:
    // The optional flag lives outside the probe, so a test can see that the probe was destroyed
    // without touching its freed memory.
    Probe(std::vector<std::string>* log, const char* name, bool* destroyed = nullptr)
        : log_(log), name_(name), destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }

    // Makes the links the board relies on to get from a Box2D contact back to the entity: the body
    // and the fixture carry a tag's address as user data, and the tag names its owner. The body
    // always carries bodyTag; the fixture carries sensorTag for a sensor and bodyTag otherwise.
    // The tags are members of the probe, so the body must be gone before the probe is.
    void build(b2World* world, b2BodyType type, b2Vec2 at, float half, bool sensor) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        def.userData.pointer = bodyTag.asUserData();
        b2Body* body = world->CreateBody(&def);
        bodyTag.body = body;
        bodyTag.owner = this;
        bodyTag.type = gameType;
        b2PolygonShape box;
        // SetAsBox takes half sizes, so half = 0.25 gives a box 0.5 wide.
        box.SetAsBox(half, half);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1.f;
        fd.isSensor = sensor;
        fd.userData.pointer = (sensor ? sensorTag : bodyTag).asUserData();
        if (sensor) {
            sensorTag.body = body;
            sensorTag.owner = this;
            sensorTag.isSensor = true;
        }
        body->CreateFixture(&fd);
        // The board also sets the draw order of an entity's picture, so a probe needs one even
        // though it shows nothing.
        picture = cPicture::create();
        addChild(picture);
    }

    // The suffix appears when `mine` is not a tag of this probe, so a call with swapped arguments
    // makes the comparison with the expected log fail. The entry is written before the callback
    // runs, and so it is there even if the callback asks for deletion.
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact c) override {
        if (log_) log_->push_back(std::string("begin ") + name_ + (ownsTag(mine) ? "" : " (not mine)"));
        if (onBegin) onBegin(this, other);
    }
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact c) override {
        if (log_) log_->push_back(std::string("end ") + name_ + (ownsTag(mine) ? "" : " (not mine)"));
    }
    void runAction(int param) override {
        if (log_) log_->push_back(std::string("run ") + name_ + " " + std::to_string(param));
    }
    void cancellAction() override {
        if (log_) log_->push_back(std::string("cancel ") + name_);
    }
    // The return value tells the board whether the entity is on screen, and so decides which of
    // the two move functions below is called in a frame.
    bool updatePicturePos(const engine::Rect& visible) override { return onScreen; }
    void math_move(float& dt) override { ++onFrames; }
    void always_math_move(float& dt) override { ++offFrames; }

    bool ownsTag(cGamePhisicObj* t) const { return t == &bodyTag || t == &sensorTag; }

    void (*onBegin)(Probe* self, cGamePhisicObj* other) = nullptr;
    bool onScreen = true;
    int onFrames = 0, offFrames = 0;

private:
    std::vector<std::string>* log_;
    const char* name_;
    bool* destroyed_;
};

class FrameLoop : public BoardFixture {
protected:
    // Puts a probe into the level as a loaded entity would be: the object layer holds the
    // reference that keeps it alive, and levelEntities makes the board update, link and remove it.
    // After the release the returned pointer is valid just as long as the layer holds the probe.
    Probe* addProbe(const char* name, b2BodyType type, b2Vec2 at, float half = 0.25f,
                    bool sensor = false, bool* destroyed = nullptr) {
        Probe* p = new Probe(&log, name, destroyed);
        board->objectLayer->addChild(p);
        p->release();
        p->build(board->world, type, at, half, sensor);
        board->levelEntities.push_back(p);
        return p;
    }
    // Steps the world ran in one board update, read from a free-falling body's speed.
    int stepsOf(float dt) {
        // Gravity is -20 and a step lasts 1/60 s, so each step lowers the speed by 20/60. A drop
        // of 1.0 over one update thus means three steps; rounding removes the float error.
        const float before = faller->GetLinearVelocity().y;
        board->update(dt);
        return static_cast<int>(std::lround((before - faller->GetLinearVelocity().y) / (20.f / 60.f)));
    }
    void makeFaller() {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Far from the probes near the origin, so nothing stops the fall and the speed depends on
        // the number of steps alone. Its fixture has no tag, so the board ignores it.
        def.position.Set(1000.f, 1000.f);
        def.allowSleep = false;
        faller = board->world->CreateBody(&def);
        b2CircleShape c;
        c.m_radius = 0.1f;
        faller->CreateFixture(&c, 1.f);
    }

    std::vector<std::string> log;
    b2Body* faller = nullptr;
};

}  // namespace

// Time left over is carried to the next frame. With dt = 0.05, three steps long, the first frame
// runs two and keeps one step's worth, because the remainder is not greater than the step; each
// later frame then runs three. In the same way 0.5 s gives 29 and then 30.
TEST_F(FrameLoop, FixedStepCounts) {
    struct Case {
        float dt;
        int steps[4];
    };
    // The accumulator must exceed the step: with dt equal to it the first frame runs none.
    const Case cases[] = {{1.f / 60.f, {0, 1, 1, 1}}, {0.05f, {2, 3, 3, 3}}, {0.f, {0, 0, 0, 0}},
                          {0.5f, {29, 30, 30, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // The remainder of the previous case would otherwise add a step to the first frame of this
        // one.
        board->physicsAccumulator = 0.f;
        board->setLevelStatus(BoardStatusPlay);
        makeFaller();
        for (int f = 0; f < 4; ++f) EXPECT_EQ(stepsOf(c.dt), c.steps[f]) << "frame " << f;
        board->world->DestroyBody(faller);
    }
}

TEST_F(FrameLoop, CameraShowHoldsTheWorldOnlyWhilePlaying) {
    makeFaller();
    board->setLevelStatus(BoardStatusPlay);
    board->cameraShow = true;
    EXPECT_EQ(stepsOf(0.05f), 0);
    EXPECT_EQ(stepsOf(0.05f), 0);
    board->setLevelStatus(BoardStatusDeath);
    // Set again after the status change, because setLevelStatus can clear it.
    board->cameraShow = true;
    // Two steps is what 0.05 s gives from an empty accumulator, so the frames held by the camera
    // show were dropped, not saved up to be run later.
    EXPECT_EQ(stepsOf(0.05f), 2);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusAfterDeath);
}

TEST_F(FrameLoop, ContactThatBeginsAndEndsInOneFrame) {
    // A fast kinematic box crosses a sensor: in the second frame of 0.05 s (three steps) the
    // contact begins and ends; both entities hear the begin, then both the end, that frame.
    addProbe("gate", b2_staticBody, b2Vec2(0.f, 0.f), 0.25f, true);
    // The box is dynamic with gravity switched off, because Box2D makes no contacts between a
    // static and a kinematic body.
    Probe* bullet = addProbe("bullet", b2_dynamicBody, b2Vec2(-2.f, 0.f));
    bullet->getBody()->SetGravityScale(0.f);
    // At 60 units per second the box moves 1 per step. The two steps of the first frame bring it
    // from -2 to 0, onto the gate. Box2D looks for touching before it moves bodies, so the begin
    // comes in the third step, and the end in the fourth, when the box is at 1 and beyond the 0.5
    // at which the two overlap.
    bullet->getBody()->SetLinearVelocity(b2Vec2(60.f, 0.f));
    board->setLevelStatus(BoardStatusPlay);
    board->update(0.05f);
    EXPECT_TRUE(log.empty());
    board->update(0.05f);
    const std::vector<std::string> expected = {"begin gate", "begin bullet", "end gate", "end bullet"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(board->beginContacts.empty());
    EXPECT_TRUE(board->endContacts.empty());
}

TEST_F(FrameLoop, ContactsAreQueuedNotDispatchedInsideTheStep) {
    addProbe("floor", b2_staticBody, b2Vec2(0.f, 0.f), 1.f);
    addProbe("ball", b2_dynamicBody, b2Vec2(0.f, 1.2f));
    board->setLevelStatus(BoardStatusPlay);
    // Calls the physics alone, without the rest of the board's update, so the queue can be
    // examined before anything is dispatched.
    for (int i = 0; i < 30 && board->beginContacts.empty(); ++i) board->stepPhysics(1.f / 30.f);
    ASSERT_EQ(board->beginContacts.size(), 1u);
    EXPECT_TRUE(log.empty());
    const sPhisicsContact& c = board->beginContacts[0];
    EXPECT_NE(c.A, nullptr);
    EXPECT_NE(c.B, nullptr);
    // The sign depends on which of the two became A, so the size alone is checked. The contact
    // point lies near y = 1, the top of the floor.
    EXPECT_NEAR(std::fabs(c.normal.y), 1.f, 1e-4);
    EXPECT_NEAR(c.points[0].y, 1.f, 0.05f);
    board->mathContactList();
    EXPECT_EQ(log, (std::vector<std::string>{"begin floor", "begin ball"}));
}

TEST_F(FrameLoop, FixturesWithoutTagsAreIgnored) {
    b2BodyDef def;
    b2Body* plain = board->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1.f, 1.f);
    plain->CreateFixture(&box, 1.f);
    addProbe("ball", b2_dynamicBody, b2Vec2(0.f, 1.5f));
    // Two seconds of falling, ample for the ball to cross the 0.25 gap and land. The body below
    // has no tag, so the landing must leave the queue empty.
    for (int i = 0; i < 60; ++i) board->stepPhysics(1.f / 30.f);
    EXPECT_TRUE(board->beginContacts.empty());
}

TEST_F(FrameLoop, DispatchOnlyWhilePlayingOrWinning) {
    struct Case {
        eBoardStatus status;
        bool dispatched;
    };
    const Case cases[] = {{BoardStatusNone, false}, {BoardStatusPause, false}, {BoardStatusPlay, true},
                          {BoardStatusWin, true}, {BoardStatusDeath, false}, {BoardStatusAfterDeath, false},
                          {BoardStatusIdle, false}};
    // Two static bodies never touch in Box2D, so the contacts put into the queues by hand are the
    // only ones there.
    Probe* a = addProbe("a", b2_staticBody, b2Vec2(0.f, 0.f));
    Probe* b = addProbe("b", b2_staticBody, b2Vec2(5.f, 0.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        log.clear();
        // Assigned directly, because setLevelStatus does more than store the value, such as
        // remembering the previous status.
        board->levelStatus = c.status;
        sPhisicsContact contact;
        contact.A = &a->bodyTag;
        contact.B = &b->bodyTag;
        board->beginContacts.push_back(contact);
        board->endContacts.push_back(contact);
        board->mathContactList();
        // Four entries: the begin and the end, each told to both sides.
        EXPECT_EQ(log.size(), c.dispatched ? 4u : 0u);
        // The queues are emptied in every status, so contacts made while nothing is dispatched are
        // dropped and do not turn up later.
        EXPECT_TRUE(board->beginContacts.empty());
        EXPECT_TRUE(board->endContacts.empty());
    }
    // A tag whose owner is gone is not dispatched to; no contact begins with it, but the end of
    // a contact still reaches the side that is left.
    log.clear();
    board->levelStatus = BoardStatusPlay;
    b->bodyTag.owner = nullptr;
    board->mathContactListBeginContact(&a->bodyTag, &b->bodyTag, sPhisicsContact());
    board->mathContactListBeginContact(&a->bodyTag, nullptr, sPhisicsContact());
    board->mathContactListEndContact(&a->bodyTag, nullptr, sPhisicsContact());
    EXPECT_TRUE(log.empty());
    board->mathContactListEndContact(&a->bodyTag, &b->bodyTag, sPhisicsContact());
    EXPECT_EQ(log, (std::vector<std::string>{"end a"}));
}

// A body destroyed while something rests on it (a smashed box under the egg): the one left
// hears the end of the contact, so nothing goes on counting a floor that is gone.
TEST_F(FrameLoop, DestroyedBodyEndsItsContactsForTheOtherSide) {
    Probe* floor = addProbe("floor", b2_staticBody, b2Vec2(0.f, 0.f), 1.f);
    addProbe("ball", b2_dynamicBody, b2Vec2(0.f, 1.3f));
    board->setLevelStatus(BoardStatusPlay);
    for (int i = 0; i < 60 && log.empty(); ++i) frame();
    ASSERT_EQ(log, (std::vector<std::string>{"begin floor", "begin ball"}));
    log.clear();
    // Removing the floor destroys its body at the end of the frame, and Box2D then reports the end
    // of the contact. That report is queued for the next frame, by which time the floor's tag has
    // no owner, so the ball alone hears it.
    board->AddEntityForDeleteFromLevel(floor);
    frame();  // the floor's body is destroyed at the end of this frame
    frame();  // its end contact is dispatched in this one
    EXPECT_EQ(log, (std::vector<std::string>{"end ball"}));
}

// Deletion goes in stages, so a contact still being dispatched never meets a destroyed entity: a
// request marks and queues the entity, the end of the frame destroys its body and takes it out of
// the level, and the next frame detaches the node, which frees it.
TEST_F(FrameLoop, DeletionDuringDispatchIsDeferred) {
    bool gateGone = false, ballGone = false;
    Probe* floor = addProbe("floor", b2_staticBody, b2Vec2(0.f, 0.f), 1.f, false, &gateGone);
    Probe* ball = addProbe("ball", b2_dynamicBody, b2Vec2(0.f, 1.3f), 0.25f, false, &ballGone);
    // The floor asks for both to go, twice; the ball still hears its begin with its body.
    floor->onBegin = [](Probe* self, cGamePhisicObj* other) {
        cBoard::m_this->AddEntityForDeleteFromLevel(self);
        cBoard::m_this->AddEntityForDeleteFromLevel(self);
        cBoard::m_this->AddEntityForDeleteFromLevel(other->owner);
    };
    ball->onBegin = [](Probe* self, cGamePhisicObj*) {
        EXPECT_NE(self->getBody(), nullptr);
        EXPECT_NE(self->bodyTag.owner, nullptr);
    };
    board->setLevelStatus(BoardStatusPlay);
    for (int i = 0; i < 60 && log.empty(); ++i) frame();
    ASSERT_EQ(log, (std::vector<std::string>{"begin floor", "begin ball"}));
    // End of that frame: bodies destroyed once, entities out of the level, still alive.
    EXPECT_EQ(board->world->GetBodyCount(), 0);
    EXPECT_EQ(floor->getBody(), nullptr);
    EXPECT_EQ(floor->bodyTag.owner, nullptr);
    EXPECT_TRUE(board->levelEntities.empty());
    EXPECT_TRUE(board->idolsToDelete.empty());
    // Two nodes from three requests: the second request for the floor was ignored, since
    // deleteQueued was already set.
    EXPECT_EQ(board->nodesToDetach.size(), 2u);
    EXPECT_FALSE(gateGone);
    EXPECT_FALSE(ballGone);
    EXPECT_TRUE(floor->deleteQueued);
    // Both sides are gone: their end contact reaches nobody; the next frame detaches them.
    frame();
    // The probes are freed now, so from here on `floor` and `ball` must not be used; the flags are
    // what remains to be checked.
    EXPECT_TRUE(gateGone);
    EXPECT_TRUE(ballGone);
    EXPECT_TRUE(board->nodesToDetach.empty());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(FrameLoop, RemovingTheLevelWithDeletionsPending) {
    bool gone = false;
    Probe* p = addProbe("p", b2_dynamicBody, b2Vec2(0.f, 0.f), 0.25f, false, &gone);
    board->AddEntityForDeleteFromLevel(p);
    // Clears the level while a request is still queued. The queue has to be emptied with it, or
    // the two calls below would work on a freed entity.
    board->RemoveAllEntityFromLevel();
    drain();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(board->idolsToDelete.empty());
    board->ClearIdolPhisicList();  // nothing left that could point at the released entity
    board->clear_list_idol_for_delete();
    EXPECT_EQ(board->world->GetBodyCount(), 0);
}

TEST_F(FrameLoop, OnScreenEntitiesMoveAndStayAwake) {
    Probe* on = addProbe("on", b2_dynamicBody, b2Vec2(0.f, 0.f));
    Probe* off = addProbe("off", b2_dynamicBody, b2Vec2(50.f, 0.f));
    off->onScreen = false;
    board->setLevelStatus(BoardStatusPlay);
    board->update(0.05f);
    // Leaving the screen stops the body once; it may then sleep.
    EXPECT_TRUE(off->frozen);
    // The world has already stepped in this update, so gravity had given both bodies speed; the
    // one off screen was stopped afterwards.
    EXPECT_EQ(off->getBody()->GetLinearVelocity(), b2Vec2(0.f, 0.f));
    EXPECT_NE(on->getBody()->GetLinearVelocity(), b2Vec2(0.f, 0.f));
    frame();
    EXPECT_EQ(on->onFrames, 2);
    EXPECT_EQ(on->offFrames, 0);
    EXPECT_EQ(off->onFrames, 0);
    EXPECT_EQ(off->offFrames, 2);
    EXPECT_FALSE(on->getBody()->IsSleepingAllowed());
    EXPECT_TRUE(off->getBody()->IsSleepingAllowed());
    EXPECT_FALSE(on->frozen);
    // Local z-order from the body's centre of mass: the integer part of 32 * (x + y).
    on->getBody()->SetTransform(b2Vec2(10.f, 5.01f), 0.f);
    on->getBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    // Here 32 * (10 + 5.01) = 480.32, which is cut to 480. The same value goes to the entity and
    // its picture.
    board->updateEntinityPos(0.f);
    EXPECT_EQ(on->getLocalZOrder(), 480);
    EXPECT_EQ(on->picture->getLocalZOrder(), 480);
}

TEST_F(FrameLoop, LinksRunAndCancel) {
    Probe* a = addProbe("a", b2_staticBody, b2Vec2(0.f, 0.f));
    Probe* b = addProbe("b", b2_staticBody, b2Vec2(3.f, 0.f));
    Probe* c = addProbe("c", b2_staticBody, b2Vec2(6.f, 0.f));
    a->linkId = 4;
    b->linkId = 8;
    c->linkId = 4;
    // Reaches each entity in the level with this link id, in level order, so `a` comes before `c`.
    // Id 99 matches none and does nothing.
    board->button_run(4, 2);
    board->button_cancell(4);
    board->button_run(99, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"run a 2", "run c 2", "cancel a", "cancel c"}));
    // Two entities have link id 4; the first in the level is returned.
    EXPECT_EQ(board->FindLevelObject(4), a);
    EXPECT_EQ(board->FindLevelObject(8), b);
}

// A hard landing kills when the sampled falling speed is beyond the limit, and -2404 is not yet
// beyond it. A landing fixture or a sensor prevents the death but still sets the speed to 0, so
// the same fall cannot kill at the next contact; slower falls leave the sample as it is.
TEST_F(FrameLoop, FallDeath) {
    struct Case {
        float speedY;
        int otherId;
        bool otherSensor;
        bool dies;
        float speedAfter;
    };
    const Case cases[] = {
        {-2500.f, 0, false, true, 0.f},
        {-2500.f, 202, false, false, 0.f},  // a landing fixture
        {-2500.f, 0, true, false, 0.f},     // a sensor
        {-2404.f, 0, false, false, -2404.f},
        {-100.f, 0, false, false, -100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedY);
        board->setLevelStatus(BoardStatusPlay);
        bridge.calls.clear();
        Probe* player = addProbe("player", b2_dynamicBody, b2Vec2(0.f, 2.f));
        Probe* ground = addProbe("ground", b2_staticBody, b2Vec2(0.f, 0.f));
        player->bodyTag.type = GameObjPlayer;
        ground->bodyTag.id = c.otherId;
        ground->bodyTag.isSensor = c.otherSensor;
        // Written by hand, because the check reads the board's sampled speed and not the velocity
        // of the body, which is at rest here.
        board->playerSpeed.y = c.speedY;
        board->mathContactListBeginContact(&ground->bodyTag, &player->bodyTag, sPhisicsContact());
        EXPECT_EQ(board->getLevelStatus(), c.dies ? BoardStatusDeath : BoardStatusPlay);
        EXPECT_EQ(board->playerSpeed.y, c.speedAfter);
        EXPECT_EQ(bridge.countEvent("kivSpeedLife_lev_3_s") > 0, c.dies);
        // Each case adds its own player and ground, so the old ones must go first.
        board->RemoveAllEntityFromLevel();
    }
}

// Pause remembers the status it came from and Resume returns to it. None, Pause and Resume keep
// statusTime, so a wait in progress goes on after a pause; the other requests start it from 0.
TEST_F(FrameLoop, StatusRequests) {
    struct Case {
        eBoardStatus from;
        eBoardStatus request;
        eBoardStatus status, previous;
        bool timeReset;
    };
    const Case cases[] = {
        {BoardStatusPlay, BoardStatusNone, BoardStatusNone, BoardStatusWin, false},
        {BoardStatusPlay, BoardStatusPause, BoardStatusPause, BoardStatusPlay, false},
        {BoardStatusAfterDeath, BoardStatusPause, BoardStatusPause, BoardStatusAfterDeath, false},
        {BoardStatusPause, BoardStatusResume, BoardStatusWin, BoardStatusWin, false},
        {BoardStatusIdle, BoardStatusPlay, BoardStatusPlay, BoardStatusWin, true},
        {BoardStatusPlay, BoardStatusWin, BoardStatusWin, BoardStatusWin, true},
        {BoardStatusPlay, BoardStatusDeath, BoardStatusDeath, BoardStatusWin, true},
        {BoardStatusDeath, BoardStatusAfterDeath, BoardStatusAfterDeath, BoardStatusWin, true},
        {BoardStatusPlay, BoardStatusIdle, BoardStatusIdle, BoardStatusWin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.request));
        board->levelStatus = c.from;
        // A marker: a row that still shows Win as the previous status did not write the field. In
        // the resume row it is also the status returned to.
        board->previousStatus = BoardStatusWin;
        board->statusTime = 2.f;
        board->setLevelStatus(c.request);
        EXPECT_EQ(board->levelStatus, c.status);
        EXPECT_EQ(board->previousStatus, c.previous);
        EXPECT_EQ(board->statusTime, c.timeReset ? 0.f : 2.f);
    }
    board->setLevelStatus(BoardStatusDeath);
    EXPECT_TRUE(board->picMenuButton->inactive);
    board->setLevelStatus(BoardStatusPlay);
    EXPECT_FALSE(board->picMenuButton->inactive);
    board->cameraShow = true;
    board->setLevelStatus(BoardStatusPlay);
    EXPECT_FALSE(board->cameraShow);
}

// Uses direct assignment, so that the time added by update is the only change to statusTime.
TEST_F(FrameLoop, StatusTimeRunsInEveryStatus) {
    for (eBoardStatus s : {BoardStatusNone, BoardStatusPause, BoardStatusIdle, BoardStatusPlay}) {
        board->levelStatus = s;
        board->statusTime = 0.f;
        board->update(0.25f);
        EXPECT_FLOAT_EQ(board->statusTime, 0.25f) << s;
    }
}

TEST_F(FrameLoop, EggDeadOnlyWhilePlaying) {
    // A death reported in any of these statuses is ignored, so a second hit cannot start another
    // death sequence.
    for (eBoardStatus s : {BoardStatusPause, BoardStatusWin, BoardStatusAfterDeath, BoardStatusIdle}) {
        board->levelStatus = s;
        board->EggDead(0);
        EXPECT_EQ(board->levelStatus, s);
    }
    board->setLevelStatus(BoardStatusPlay);
    board->EggDead(0);
    EXPECT_EQ(board->levelStatus, BoardStatusDeath);
    EXPECT_TRUE(board->picMenuButton->inactive);
}

TEST_F(FrameLoop, DeathRestartsAfterFourSeconds) {
    loadLevel("levels/lib_a.xml", "levels/line_a.xml");
    board->setLevelStatus(BoardStatusPlay);
    board->StartGame();
    const size_t count = board->levelEntities.size();
    // High enough that this death shows no ad: the countdown goes from 5 to 4.
    profile->adCountdown = 5;
    // No life left: the playing frame ends in the death status, the next runs the death
    // sequence.
    profile->Life = 0;
    frame();
    EXPECT_EQ(board->getLevelStatus(), BoardStatusDeath);
    // The life is given back before the wait ends; with none left, the life-ended screen would
    // open instead of the restart.
    profile->Life = 1;
    frame();
    EXPECT_EQ(board->getLevelStatus(), BoardStatusAfterDeath);
    // The 240 frames make exactly 4 s, and the wait must be exceeded, so the restart comes in the
    // frames after them.
    stepFrames(240);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusAfterDeath);  // 4.0 s exactly: not yet
    frame();
    frame();
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay);
    EXPECT_EQ(board->levelEntities.size(), count);
    EXPECT_EQ(hostCalls().interstitial, 0);
    EXPECT_EQ(profile->adCountdown, 4);
}

TEST_F(FrameLoop, LastLifeOpensTheLifeEndedScreen) {
    board->setLevelStatus(BoardStatusAfterDeath);
    profile->Life = 0;
    // One long frame passes the 4 s wait at once. With no life left, the board pauses and asks the
    // host for its screen.
    board->update(4.5f);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPause);
    EXPECT_EQ(board->previousStatus, BoardStatusAfterDeath);
    EXPECT_EQ(hostCalls().lifeEnded, 1);
    EXPECT_GT(bridge.countEvent("kivEggDie_lev_3_s"), 0);
    EXPECT_TRUE(board->picJostik->inactive);
    EXPECT_EQ(board->picJostik->showState, ShowStateHidden);
    // Paused: nothing more happens.
    board->update(1.f);
    // Still one call: the pause is what keeps the screen from being opened again in each frame.
    EXPECT_EQ(hostCalls().lifeEnded, 1);
    // The root resumes the board after its screen closes.
    board->setLevelStatus(BoardStatusResume);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusAfterDeath);
}

TEST_F(FrameLoop, InterstitialOnDeathThenRestart) {
    board->setLevelStatus(BoardStatusAfterDeath);
    profile->Life = 1;
    profile->adCountdown = 1;
    hostCalls().adShown = true;
    board->update(4.5f);
    // The ad is on: paused and resumed at once, so the status is the after-death one again.
    EXPECT_EQ(board->getLevelStatus(), BoardStatusAfterDeath);
    EXPECT_EQ(hostCalls().interstitial, 1);
    EXPECT_FALSE(board->picJostik->inactive);
    const int countdown = profile->adCountdown;
    EXPECT_TRUE(countdown == 1 || countdown == 2);
    hostCalls().adShown = false;
    profile->adCountdown = 2;  // the next check says no, so the level restarts
    // No time needs to pass: statusTime was kept through the pause and resume, so it is still
    // beyond the wait.
    board->update(0.f);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay);
    EXPECT_EQ(hostCalls().interstitial, 1);
}

// The countdown is lowered first, and the host is asked once it is no longer above 0: 2 becomes 1
// and nothing is asked, 1 becomes 0 and the host is. The result is the host's answer, and the
// countdown starts again at 1 or 2 even if no ad was shown.
TEST_F(FrameLoop, AdPacingOnDeath) {
    struct Case {
        int countdown;
        bool adShown;
        bool result;
        bool asked;
    };
    const Case cases[] = {{3, true, false, false}, {2, true, false, false}, {1, true, true, true},
                          {1, false, false, true}, {0, true, true, true}, {-4, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        hostCalls() = HostCalls();
        hostCalls().adShown = c.adShown;
        profile->adCountdown = c.countdown;
        EXPECT_EQ(board->chk_show_ads(), c.result);
        EXPECT_EQ(hostCalls().interstitial, c.asked ? 1 : 0);
        if (c.asked)
            EXPECT_TRUE(profile->adCountdown == 1 || profile->adCountdown == 2);
        else
            EXPECT_EQ(profile->adCountdown, c.countdown - 1);
    }
}

TEST_F(FrameLoop, WinClearsTheLevelAndPauses) {
    loadLevel("levels/lib_a.xml", "levels/line_a.xml");
    board->setLevelStatus(BoardStatusPlay);
    board->StartGame();
    frame();
    board->setLevelStatus(BoardStatusWin);
    // This one frame removes the level, hides the controls, tells the host and pauses the board;
    // Win stays behind as the previous status.
    frame();
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPause);
    EXPECT_EQ(board->previousStatus, BoardStatusWin);
    EXPECT_TRUE(board->levelEntities.empty());
    EXPECT_TRUE(board->backgroundTiles.empty());
    EXPECT_EQ(board->world->GetBodyCount(), 0);
    EXPECT_EQ(hostCalls().levelComplete, 1);
    for (cPicture* p : {board->picMenuButton, board->picJostik, board->picLife, board->picFly})
        EXPECT_EQ(p->showState, ShowStateHidden);
    // A further frame must not report the win again, which the paused status ensures.
    frame();
    EXPECT_EQ(hostCalls().levelComplete, 1);
}

TEST_F(FrameLoop, NextLevelAtTheEndOfTheWorldLeavesTheBoard) {
    board->setLevelStatus(BoardStatusPause);
    board->NextLevel();  // the profile has no further level
    EXPECT_EQ(board->getLevelStatus(), BoardStatusIdle);
    EXPECT_EQ(hostCalls().leave, 1);
}

TEST_F(FrameLoop, PlayerSpeedSample) {
    Probe* player = addProbe("player", b2_kinematicBody, b2Vec2(0.f, 0.f));
    board->levelEntities.pop_back();  // the player is not one of the level's entities
    board->players.player = player;
    board->players.alive = true;
    // One world unit is 32 pixels, so -40 gives -1280. The body is kinematic, so gravity does not
    // change its speed while the frames run.
    player->getBody()->SetLinearVelocity(b2Vec2(0.f, -40.f));  // -1280 px/s
    board->setLevelStatus(BoardStatusPlay);
    stepFrames(30);
    EXPECT_NEAR(board->playerSpeed.y, -1280.f, 1.f);
    // The sample is kept as a whole number of pixels per second.
    EXPECT_EQ(board->playerSpeed.y, std::round(board->playerSpeed.y));
    EXPECT_EQ(board->playerSpeed.x, 0.f);
}
