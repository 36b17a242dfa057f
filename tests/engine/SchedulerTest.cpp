/*
 * Checks which nodes get update() in a frame and in what order, including when registrations
 * change in the middle of one. The fixture resets the Director and runs a new scene, tests add
 * Ticker nodes to it, and frame() steps the engine once. Tickers append their names to the shared
 * g_log, which the tests then compare with the expected calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/Frames.h"

using namespace engine;

namespace {

// Global to all tests here, so SetUp empties it before a test begins.
std::vector<std::string> g_log;

class Ticker : public Node {
public:
    explicit Ticker(std::string name) : name_(std::move(name)) {}
    void update(float dt) override {
        g_log.push_back(name_);
        // The name is logged before the hook runs, so a call is on record even if the hook changes
        // the schedule.
        if (onUpdate) onUpdate(this);
    }
    std::function<void(Ticker*)> onUpdate;

private:
    std::string name_;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Director::getInstance().reset();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override { Director::getInstance().reset(); }
    Ticker* add(const std::string& name) {
        auto* t = new Ticker(name);
        // Hands the creation reference to the pool; once that is cleared, the scene's reference
        // keeps the node alive.
        t->autorelease();
        scene->addChild(t);
        return t;
    }
    void frame() { stepFrame(); }
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(SchedulerTest, RegistrationOrderAndOnce) {
    // The names run against the alphabet, so the expected "b", "a" can't come from sorting by
    // name.
    Ticker* b = add("b");
    Ticker* a = add("a");
    b->scheduleUpdate();
    a->scheduleUpdate();
    b->scheduleUpdate();  // a second registration changes nothing
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(SchedulerTest, RemovedDuringFrameGetsNoFurtherCall) {
    Ticker* a = add("a");
    Ticker* b = add("b");
    a->scheduleUpdate();
    b->scheduleUpdate();
    // b is already registered for this frame when a removes it, so the scheduler must notice the
    // change while going through its entries.
    a->onUpdate = [b](Ticker*) { b->removeFromParent(); };  // b is destroyed here
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a"}));
}

TEST_F(SchedulerTest, UnscheduledDuringFrameGetsNoFurtherCall) {
    Ticker* a = add("a");
    Ticker* b = add("b");
    a->scheduleUpdate();
    b->scheduleUpdate();
    a->onUpdate = [b](Ticker*) { b->unscheduleUpdate(); };
    // The first frame shows that b loses even the call still due to it, the second that it stays
    // unscheduled.
    frame();
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "a"}));
}

TEST_F(SchedulerTest, AdditionsTakeEffectNextFrame) {
    Ticker* a = add("a");
    Ticker* c = add("c");
    a->scheduleUpdate();
    a->onUpdate = [c](Ticker* self) {
        c->scheduleUpdate();
        // Dropping the hook makes it run once; the second frame then only updates a and the newly
        // added c.
        self->onUpdate = nullptr;
    };
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a"}));
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(SchedulerTest, BackgroundStopsUpdatesAndForegroundRestarts) {
    Ticker* a = add("a");
    a->scheduleUpdate();
    Director::getInstance().stopAnimation();
    frame();
    EXPECT_TRUE(g_log.empty());
    Director::getInstance().startAnimation();
    frame();
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(SchedulerTest, NodeOffTheSceneIsNotUpdated) {
    // Not in the pool nor in a scene, so the test owns the only reference, and being scheduled is
    // not enough to be updated.
    auto* t = new Ticker("loose");
    t->scheduleUpdate();
    frame();
    EXPECT_TRUE(g_log.empty());
    t->release();
    frame();  // the destroyed node left the scheduler
}
