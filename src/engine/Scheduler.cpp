/*
 * Holds plain node pointers in two lists: update() moves the pending ones into the active list,
 * then walks it. Nodes are not retained, so one must be unscheduled before it is destroyed.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

void Scheduler::scheduleUpdate(Node* node) {
    if (isScheduled(node)) return;
    pending_.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    auto p = std::find(pending_.begin(), pending_.end(), node);
    if (p != pending_.end()) pending_.erase(p);
    auto a = std::find(active_.begin(), active_.end(), node);
    if (a == active_.end()) return;
    // Erasing during the walk would shift later nodes down a slot, and update() would skip one and
    // read past the end.
    if (updating_)
        *a = nullptr;  // compacted after the frame
    else
        active_.erase(a);
}

bool Scheduler::isScheduled(const Node* node) const {
    return std::find(active_.begin(), active_.end(), node) != active_.end() ||
           std::find(pending_.begin(), pending_.end(), node) != pending_.end();
}

void Scheduler::update(float dt) {
    if (!pending_.empty()) {
        active_.insert(active_.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
    updating_ = true;
    // Index loop: entries may be nulled while iterating; new ones wait in pending_.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* node = active_[i];
        // A node that is not running is passed over but stays registered.
        if (node && node->isRunning()) node->update(dt);
    }
    updating_ = false;
    active_.erase(std::remove(active_.begin(), active_.end(), nullptr), active_.end());
}

}  // namespace engine
