/*
 * Keeps the scene tree: ownership of children, their drawing order, transforms and the running
 * state. A parent retains a child from addChild() until it is removed or the parent dies, while
 * parent_ is a plain back pointer. Changes to order only mark the list dirty, and visit() sorts it
 * before drawing. Local transforms are cached until marked dirty and combined with the parent's on
 * the way down. onEnter() and onExit() pass through the subtree, and adding to or removing from a
 * running node triggers them for the child.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"

namespace engine {

// Shared by all nodes, so a child added later sorts after siblings with an equal z.
static unsigned g_orderOfArrival = 0;

Node* Node::create() {
    Node* n = new Node();
    n->autorelease();
    return n;
}

Node::Node() = default;

// The scheduler and touch dispatcher are told first so that they do not keep a dead node. Children
// held elsewhere outlive this node, hence the cleared parent_.
Node::~Node() {
    if (scheduled_) Director::getInstance().getScheduler().unscheduleUpdate(this);
    Director::getInstance().getTouchDispatcher().removeEventListenersForTarget(this);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) { addChild(child, localZ, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int localZ, int tag) {
    // A child that already has a parent is ignored, not moved; remove it from there first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->orderOfArrival_ = ++g_orderOfArrival;
    child->parent_ = this;
    insertChild(child);
    // Comes last, so the child's onEnter() already sees its parent, z order and tag.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child) {
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// The child leaves the list before its onExit() but still has its parent_ there. The release may
// destroy it, so a caller that needs it afterwards must hold a reference.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    if (running_) child->onExit();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeAllChildren() {
    std::vector<Node*> old;
    // The swap empties children_ first, so an onExit() that changes the list cannot disturb this
    // walk.
    old.swap(children_);
    for (Node* c : old) {
        if (running_) c->onExit();
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::removeFromParent() {
    // This may destroy the node itself; do not touch it after the call unless it is retained
    // elsewhere.
    if (parent_) parent_->removeChild(this, true);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!dirty_) return toParent_;
    // Translate so that the anchor point lies at the position; scale and rotate about it.
    // Rotation is clockwise in degrees (y up), so the angle is negated.
    const float rad = -rotation_ * 0.017453292519943295f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 ap = getAnchorPointInPoints();
    AffineTransform t;
    // At rotation 90, cs is 0 and sn is -1, so a unit step right of the anchor points down, which
    // is clockwise.
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // With scale 2, anchor point (50, 20) and position (100, 100), the translation is (0, 60), and
    // the anchor lands on (100, 100) again.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    toParent_ = t;
    dirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the outside, so a point passes through the nearest transform first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

// The box is in the parent's space. Rotation can make any corner the extreme one, so four are
// compared.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 c[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Node::scheduleUpdate() {
    if (scheduled_) return;
    scheduled_ = true;
    Director::getInstance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (!scheduled_) return;
    scheduled_ = false;
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

// A hidden node hides its whole subtree. Children at z -1, 0 and 2 draw as -1, the node itself, 0,
// 2; the split at zero relies on the sort.
void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    sortChildren();
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

// A child's onEnter / onExit may add or remove its siblings: the walk goes over a copy,
// each child held while it is told, and skips those that left in the meantime.
void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild(), and the
    // running_ check avoids entering one twice.
    running_ = true;
    std::vector<Node*> children(children_);
    for (Node* c : children) c->retain();
    for (Node* c : children)
        if (c->parent_ == this && !c->running_) c->onEnter();
    for (Node* c : children) c->release();
}

void Node::onExit() {
    // Cleared first, so a child added during the walk is not entered.
    running_ = false;
    std::vector<Node*> children(children_);
    for (Node* c : children) c->retain();
    for (Node* c : children)
        if (c->parent_ == this && c->running_) c->onExit();
    for (Node* c : children) c->release();
}

}  // namespace engine
