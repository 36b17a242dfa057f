#pragma once
// A listener that receives all touches of an event at once, with scene-graph priority:
// it is called when the node it is attached to is front-most (reverse draw order).
#include <functional>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class Touch;
class EventTouch;
class Node;

class EventListenerTouchAllAtOnce : public Ref {
public:
    using Callback = std::function<void(const std::vector<Touch*>&, EventTouch*)>;
    static EventListenerTouchAllAtOnce* create();  // autoreleased

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

private:
    friend class TouchDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
