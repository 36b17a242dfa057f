/*
 * Turns finger events into listener callbacks. Each touch call updates the finger's record in
 * touches_, then dispatch() lists the listeners of the running scene from front to back and calls
 * them in turn until one stops the event. Callbacks may add or remove listeners meanwhile:
 * dispatch() walks its own retained list, and removed entries are set to null until compact()
 * drops them after the outermost dispatch.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

TouchDispatcher::~TouchDispatcher() { removeAll(); }

void TouchDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchAllAtOnce* listener, Node* node) {
    // A non-null node_ marks a listener as registered, so it serves one node at a time and must be
    // removed before it can be added to another.
    if (!listener || !node || listener->node_) return;
    listener->retain();
    listener->node_ = node;
    listeners_.push_back(listener);
}

void TouchDispatcher::removeEventListener(EventListenerTouchAllAtOnce* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // Keep the slot until dispatching is over; a listener may remove itself in its callback.
    *it = nullptr;
    listener->node_ = nullptr;
    listener->release();
    if (!dispatching_) compact();
}

void TouchDispatcher::removeEventListenersForTarget(Node* node) {
    for (EventListenerTouchAllAtOnce*& l : listeners_)
        if (l && l->node_ == node) {
            l->node_ = nullptr;
            l->release();
            l = nullptr;
        }
    if (!dispatching_) compact();
}

void TouchDispatcher::removeAll() {
    for (EventListenerTouchAllAtOnce* l : listeners_)
        if (l) {
            l->node_ = nullptr;
            l->release();
        }
    listeners_.clear();
    touches_.clear();
}

size_t TouchDispatcher::listenerCount() const {
    return size_t(std::count_if(listeners_.begin(), listeners_.end(), [](auto* l) { return l != nullptr; }));
}

void TouchDispatcher::compact() {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

// Draw order of the running scene: the visit order of the renderer (negative local z first,
// then the node, then the rest), ignoring global z. Front-most = last drawn.
static void collectDrawOrder(Node* node, std::vector<Node*>& out) {
    const auto& children = node->getChildren();
    // Children are sorted lazily by the renderer; sort a copy here to be independent of it.
    std::vector<Node*> sorted(children.begin(), children.end());
    // Stable, so children of equal z keep their order in the list and the later one counts as in
    // front.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    size_t i = 0;
    // Children with z -1, 0 and 2 give the order child -1, node, child 0, child 2;
    // orderListeners() reads it backwards, so the child with z 2 is asked first.
    for (; i < sorted.size() && sorted[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(sorted[i], out);
    out.push_back(node);
    for (; i < sorted.size(); ++i) collectDrawOrder(sorted[i], out);
}

// Listeners on nodes outside the running scene match nothing here and get no event. Several
// listeners on one node are called in the order they were added.
void TouchDispatcher::orderListeners(std::vector<EventListenerTouchAllAtOnce*>& out) const {
    out.clear();
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return;
    std::vector<Node*> order;
    collectDrawOrder(scene, order);
    // Front-most first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (EventListenerTouchAllAtOnce* l : listeners_)
            if (l && l->node_ == *it && l->enabled_ && (*it)->isRunning()) out.push_back(l);
}

void TouchDispatcher::dispatch(EventTouch::Code code, Touch* touch) {
    std::vector<EventListenerTouchAllAtOnce*> order;
    orderListeners(order);
    for (auto* l : order) l->retain();  // alive while this event is delivered
    std::vector<Touch*> touches{touch};
    EventTouch event(code);
    // A callback may start another dispatch; only the outermost call clears the flag and compacts.
    const bool outer = !dispatching_;
    dispatching_ = true;
    for (EventListenerTouchAllAtOnce* l : order) {
        if (event.isStopped()) break;
        if (!l->node_ || !l->node_->isRunning()) continue;  // removed by an earlier callback
        const EventListenerTouchAllAtOnce::Callback* cb = nullptr;
        switch (code) {
            case EventTouch::Code::Began: cb = &l->onTouchesBegan; break;
            case EventTouch::Code::Moved: cb = &l->onTouchesMoved; break;
            case EventTouch::Code::Ended: cb = &l->onTouchesEnded; break;
            case EventTouch::Code::Cancelled: cb = &l->onTouchesCancelled; break;
        }
        if (cb && *cb) (*cb)(touches, &event);
    }
    if (outer) {
        dispatching_ = false;
        compact();
    }
    for (auto* l : order) l->release();
}

void TouchDispatcher::touchDown(int id, const Vec2& design) {
    touches_[id] = Touch(id, design);
    // Callbacks get a pointer to this local copy, which stays valid even if they change touches_,
    // for example through removeAll().
    Touch copy = touches_[id];
    dispatch(EventTouch::Code::Began, &copy);
}

void TouchDispatcher::touchMove(int id, const Vec2& design) {
    auto it = touches_.find(id);
    // A finger without a record, for example after removeAll(), is ignored.
    if (it == touches_.end()) return;
    // Keeps the old location as the previous one: a move from (10, 10) to (13, 14) gives a
    // getDelta() of (3, 4).
    it->second.moveTo(design);
    Touch copy = it->second;
    dispatch(EventTouch::Code::Moved, &copy);
}

void TouchDispatcher::touchUp(int id, const Vec2& design) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.moveTo(design);
    Touch copy = it->second;
    // Erased before delivery, so activeTouches() no longer counts this finger when the callbacks
    // run.
    touches_.erase(it);
    dispatch(EventTouch::Code::Ended, &copy);
}

void TouchDispatcher::touchCancel(int id, const Vec2& design) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.moveTo(design);
    Touch copy = it->second;
    touches_.erase(it);
    dispatch(EventTouch::Code::Cancelled, &copy);
}

}  // namespace engine
