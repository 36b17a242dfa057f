#pragma once
#include <vector>

namespace engine {
class Touch;

// One touch event as seen by the listeners; a listener may stop its propagation.
class EventTouch {
public:
    enum class Code { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Code code) : code_(code) {}
    Code getEventCode() const { return code_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Code code_;
    bool stopped_ = false;
};

}  // namespace engine
