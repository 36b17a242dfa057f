// Objects handed to the autorelease pool by the last test are released before exit, the way
// the director drains the pool at the end of every frame.
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"

namespace {

class PoolDrain : public ::testing::Environment {
public:
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
};

const ::testing::Environment* const kPoolDrain = ::testing::AddGlobalTestEnvironment(new PoolDrain);

}  // namespace
