// Objects handed to the autorelease pool by the last test, and the cached textures, are
// released before exit.
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/TextureCache.h"

namespace {

class PoolDrain : public ::testing::Environment {
public:
    void TearDown() override {
        engine::AutoreleasePool::current().clear();
        engine::TextureCache::getInstance().removeAll();
    }
};

const ::testing::Environment* const kPoolDrain = ::testing::AddGlobalTestEnvironment(new PoolDrain);

}  // namespace
