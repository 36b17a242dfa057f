/*
 * Builds small node trees and checks their drawing order, reference counts, transforms and running
 * state. A node made with new starts with one reference owned by the test, which is released once
 * addChild has given the parent its own; one made with create() is left to the autorelease pool.
 * Releasing the root then frees the tree under it, which the live object counts confirm. The
 * drawing tests go through visit(), with probes writing their ids to a log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Records draw order through the renderer visit.
class DrawProbe : public Node {
public:
    // The log is borrowed, so the vector must outlive the visit that draws the probe.
    DrawProbe(std::vector<int>* log, int id) : log_(log), id_(id) {}
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(id_); }

private:
    std::vector<int>* log_;
    int id_;
};

}  // namespace

TEST(Node, ChildrenSortedByLocalZThenInsertion) {
    std::vector<int> log;
    Node* parent = new DrawProbe(&log, 0);
    int ids[] = {1, 2, 3, 4, 5};
    int zs[] = {2, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i) {
        Node* c = new DrawProbe(&log, ids[i]);
        parent->addChild(c, zs[i]);
        // Drops the creation reference, leaving the parent as the only owner.
        c->release();
    }
    Renderer r;
    // Sorted by z, the children are 2 and 5 at -1, 3 at 0, then 1 and 4 at 2; the parent's own id
    // 0 falls between the negative ones and the rest.
    parent->visit(r, AffineTransform::identity());
    // Negative z before the parent, ties in insertion order.
    EXPECT_EQ(log, (std::vector<int>{2, 5, 0, 3, 1, 4}));
    parent->release();
}

TEST(Node, InvisibleSubtreeIsNotDrawn) {
    std::vector<int> log;
    Node* parent = new DrawProbe(&log, 0);
    Node* hidden = new DrawProbe(&log, 1);
    Node* grandchild = new DrawProbe(&log, 2);
    hidden->addChild(grandchild);
    grandchild->release();
    parent->addChild(hidden);
    hidden->release();
    // Only the middle node is hidden. The grandchild's own flag is untouched, so its absence from
    // the log shows that the visit stops at the hidden node.
    hidden->setVisible(false);
    Renderer r;
    parent->visit(r, AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<int>{0}));
    parent->release();
}

TEST(Node, ParentKeepsChildAliveAndRemoveReleases) {
    // Compared against a baseline because other tests or singletons may have objects alive.
    const long before = Ref::liveObjects();
    Node* parent = new Node();
    Node* child = new Node();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    child->release();
    EXPECT_EQ(child->getParent(), parent);
    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The parent held the child's last reference, so removal destroys it and only the parent is
    // left above the baseline.
    EXPECT_EQ(Ref::liveObjects(), before + 1);
    parent->release();
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST(Node, AutoreleasePoolDrainsOnce) {
    const long before = Ref::liveObjects();
    Node* n = Node::create();
    EXPECT_TRUE(AutoreleasePool::current().contains(n));
    // The count is now 2, one for the pool and one for the test; clearing the pool takes away just
    // its own.
    n->retain();
    AutoreleasePool::current().clear();
    EXPECT_EQ(n->getReferenceCount(), 1u);
    n->release();
    EXPECT_EQ(Ref::liveObjects(), before);
}

struct PlacementCase {
    Vec2 anchor;
    Size size;
    Vec2 position;
    float scale, rotation;
    Vec2 local, expectedParent;
};

class NodePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(NodePlacement, AnchorLiesAtPosition) {
    const PlacementCase& c = GetParam();
    Node* n = new Node();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scale);
    n->setRotation(c.rotation);
    // The result is position + rotation of scale * (local - anchor * size). With scale 2, local
    // (0, 0) gives 2 * (0 - 50, 0 - 25) = (-100, -50), and adding (200, 100) gives (100, 50).
    Vec2 p = n->getNodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.expectedParent.x, 1e-3);
    EXPECT_NEAR(p.y, c.expectedParent.y, 1e-3);
    n->release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodePlacement,
    ::testing::Values(
        // Anchor point maps onto the position.
        PlacementCase{{0.5f, 0.5f}, {100, 50}, {200, 100}, 1, 0, {50, 25}, {200, 100}},
        // Bottom-left corner of a centred sprite.
        PlacementCase{{0.5f, 0.5f}, {100, 50}, {200, 100}, 1, 0, {0, 0}, {150, 75}},
        // Scale pivots on the anchor.
        PlacementCase{{0.5f, 0.5f}, {100, 50}, {200, 100}, 2, 0, {0, 0}, {100, 50}},
        // 90 degrees clockwise: local +x points down.
        PlacementCase{{0, 0}, {100, 50}, {0, 0}, 1, 90, {10, 0}, {0, -10}},
        // Anchor (0, 0): child origin at the position.
        PlacementCase{{0, 0}, {10, 10}, {5, 7}, 1, 0, {0, 0}, {5, 7}}));

TEST(Node, ConvertToNodeSpaceInvertsWorldTransform) {
    Node* parent = new Node();
    Node* child = new Node();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    child->setPosition(10, 10);
    child->setRotation(30);
    parent->addChild(child);
    child->release();
    Vec2 world = child->convertToWorldSpace({3, 4});
    // The way back has to undo the child's rotation and offset as well as the parent's scale and
    // offset.
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);
    parent->release();
}

TEST(Node, RunningFollowsTheScene) {
    Director& d = Director::getInstance();
    d.reset();
    Scene* scene = Scene::create();
    Node* a = Node::create();
    scene->addChild(a);
    // Joining a scene that is not running yet does not start the node; runWithScene does that for
    // the tree.
    EXPECT_FALSE(a->isRunning());
    d.runWithScene(scene);
    EXPECT_TRUE(a->isRunning());
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_TRUE(b->isRunning());
    // Holds b through the removal, so isRunning() reads a live node whatever other references are
    // dropped.
    b->retain();
    b->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    b->release();
    d.reset();
}
