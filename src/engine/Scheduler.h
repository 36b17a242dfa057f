#pragma once
// Per-frame update of registered nodes, in registration order.
// A node removed or unscheduled during a frame gets no further call in it;
// nodes registered during a frame are called from the next frame on.
#include <cstddef>
#include <vector>

namespace engine {
class Node;

class Scheduler {
public:
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    bool isScheduled(const Node* node) const;
    // Calls update(dt) on every registered node that is running.
    void update(float dt);
    size_t count() const { return active_.size() + pending_.size(); }

private:
    std::vector<Node*> active_;   // null entries are removed after the frame
    std::vector<Node*> pending_;  // join active_ at the start of the next frame
    bool updating_ = false;
};

}  // namespace engine
