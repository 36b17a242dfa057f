/*
 * Runs touches through the dispatcher with real nodes in a running scene and checks which
 * listeners are called, and in what order. The fixture resets the director before and after each
 * test, and callbacks append short strings to log, so one comparison checks both the calls and
 * their order. Nodes are held as raw pointers, and two tests clear the autorelease pool by hand to
 * see the listener count drop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().reset();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override { Director::getInstance().reset(); }

    Node* nodeAt(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // An entry joins the name with the first touch's x cut to a whole number, so a touch at {12,
    // 30} on "front" logs "front@12"; the end of a touch logs "front:up" with no position.
    EventListenerTouchAllAtOnce* listen(Node* n, const std::string& name, bool stop = false) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this, name, stop](const std::vector<Touch*>& t, EventTouch* e) {
            log.push_back(name + "@" + std::to_string(int(t[0]->getLocation().x)));
            if (stop) e->stopPropagation();
        };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&, EventTouch*) { log.push_back(name + ":up"); };
        Director::getInstance().getTouchDispatcher().addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TouchTest, FrontMostNodeFirst) {
    Node* back = nodeAt(scene, 0);
    Node* front = nodeAt(scene, 5);
    Node* frontChild = nodeAt(back, 10);  // drawn after back, before front
    // Registered as back, front, child, so the expected order can't come from registration. The
    // child's z of 10 counts only among back's children, which is why front with z 5 still
    // precedes it.
    listen(back, "back");
    listen(front, "front");
    listen(frontChild, "child");
    Director::getInstance().getTouchDispatcher().touchDown(0, {12, 30});
    EXPECT_EQ(log, (std::vector<std::string>{"front@12", "child@12", "back@12"}));
}

TEST_F(TouchTest, StopPropagationHidesEventFromLaterListeners) {
    Node* back = nodeAt(scene, 0);
    Node* front = nodeAt(scene, 1);
    listen(back, "back");
    listen(front, "front", true);
    Director::getInstance().getTouchDispatcher().touchDown(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front@1"}));
}

TEST_F(TouchTest, ListenerRemovedWithItsNode) {
    Node* n = nodeAt(scene, 0);
    listen(n, "n");
    TouchDispatcher& td = Director::getInstance().getTouchDispatcher();
    EXPECT_EQ(td.listenerCount(), 1u);
    n->removeFromParent();  // off the scene: no more touches
    td.touchDown(0, {1, 1});
    EXPECT_TRUE(log.empty());
    AutoreleasePool::current().clear();  // destroyed: its listener goes with it
    EXPECT_EQ(td.listenerCount(), 0u);
}

TEST_F(TouchTest, UpWithoutDownIsIgnoredAndUpEndsTheTouch) {
    Node* n = nodeAt(scene, 0);
    listen(n, "n");
    TouchDispatcher& td = Director::getInstance().getTouchDispatcher();
    // Id 3 has not gone down yet, so there is no touch to end.
    td.touchUp(3, {1, 1});
    EXPECT_TRUE(log.empty());
    td.touchDown(3, {1, 1});
    td.touchUp(3, {2, 2});
    EXPECT_EQ(td.activeTouches(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"n@1", "n:up"}));
}

TEST_F(TouchTest, ListenerRemovingItselfDuringDispatchIsSafe) {
    Node* a = nodeAt(scene, 1);
    Node* b = nodeAt(scene, 0);
    auto* la = EventListenerTouchAllAtOnce::create();
    TouchDispatcher& td = Director::getInstance().getTouchDispatcher();
    // Takes out its own listener and b's node while the dispatch is still running; b comes later
    // in the order and must then get nothing.
    la->onTouchesBegan = [&](const std::vector<Touch*>&, EventTouch*) {
        log.push_back("a");
        td.removeEventListener(la);
        b->removeFromParent();
    };
    td.addEventListenerWithSceneGraphPriority(la, a);
    listen(b, "b");
    td.touchDown(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    AutoreleasePool::current().clear();
    EXPECT_EQ(td.listenerCount(), 0u);
}
