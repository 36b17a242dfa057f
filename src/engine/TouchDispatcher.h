#pragma once
// Delivers touches to the listeners of running nodes, front-most node first.
#include <map>
#include <vector>

#include "engine/EventTouch.h"
#include "engine/Touch.h"
#include "engine/Types.h"

namespace engine {
class Node;
class EventListenerTouchAllAtOnce;

class TouchDispatcher {
public:
    ~TouchDispatcher();
    // The dispatcher retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListenerTouchAllAtOnce* listener, Node* node);
    void removeEventListener(EventListenerTouchAllAtOnce* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAll();
    size_t listenerCount() const;

    // One finger event with its location in design space.
    void touchDown(int id, const Vec2& design);
    void touchMove(int id, const Vec2& design);
    void touchUp(int id, const Vec2& design);
    void touchCancel(int id, const Vec2& design);
    // Fingers currently down.
    size_t activeTouches() const { return touches_.size(); }

private:
    void dispatch(EventTouch::Code code, Touch* touch);
    void orderListeners(std::vector<EventListenerTouchAllAtOnce*>& out) const;
    void compact();

    std::vector<EventListenerTouchAllAtOnce*> listeners_;
    std::map<int, Touch> touches_;
    bool dispatching_ = false;
};

}  // namespace engine
