#pragma once
// Reference-counted base of every scene object. Created with a count of 1.
#include <cstdint>

namespace engine {

class Ref {
public:
    Ref();
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool, released when the pool drains.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Number of Ref objects alive in the process (for leak checks in tests).
    static long liveObjects();

private:
    unsigned refCount_ = 1;
};

}  // namespace engine
