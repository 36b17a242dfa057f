/*
 * Keeps a count inside each object that deletes it at zero, and a process-wide tally raised by the
 * constructor and lowered by the destructor.
 */
#include "engine/Ref.h"

#include <cassert>

#include "engine/AutoreleasePool.h"

namespace engine {

static long g_liveRefs = 0;

Ref::Ref() { ++g_liveRefs; }
Ref::~Ref() { --g_liveRefs; }

void Ref::retain() { ++refCount_; }

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

long Ref::liveObjects() { return g_liveRefs; }

}  // namespace engine
