// Once warm, a GLES frame allocates nothing of ours: the draw list, the vertex array and the
// texture copies all keep their memory. (The GL driver's own memory is its business.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/gles/GlesRenderer.h"
#include "engine/Renderer.h"
#include "render/RenderFixture.h"
#include "support/BackendCompare.h"

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Atomic because the replaced operator new below serves the whole program, so threads other than
// the test's may allocate too.
std::atomic<long> gNews{0};
}
// Counts each allocation made through operator new. A request for 0 bytes becomes 1, since
// malloc(0) may return null and that would be taken for running out of memory.
void* operator new(std::size_t n) {
    ++gNews;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory now comes from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(GlesAllocation, AWarmFrameAllocatesNothing) {
    using namespace engine;
    engine::RenderBackend* gl = backends::gles();
    ASSERT_NE(gl, nullptr);
    Texture2D* a = rendertest::makeTexture(16, 16, [](int x, int y) { return Color4B(uint8_t(x * 16), uint8_t(y * 16), 0, 255); });
    Texture2D* b = rendertest::makeTexture(8, 8, [](int x, int) { return Color4B(0, 0, 255, uint8_t(x * 30)); });
    Renderer r;
    Frame shot;
    // Only the x positions depend on k. Quad count, textures, depths and blends repeat exactly, so
    // a later frame needs no more room than an earlier one.
    auto frame = [&](int k) {
        r.begin(AffineTransform::identity());
        for (int i = 0; i < 300; ++i) {
            QuadCommand q = rendertest::frameQuad(float((i * 7 + k) % 150), float((i * 3) % 80), float((i * 7 + k) % 150) + 12.f,
                                                  float((i * 3) % 80) + 9.f, i % 3 ? a : b);
            q.globalZ = float(i % 5);
            q.blend = i % 4 ? BlendFunc() : BlendFunc::additive();
            r.addQuad(q);
        }
        r.render(*gl, 160, 96, Color4B(0, 0, 0, 255), &shot);
    };
    // Frames 0 to 2 let the buffers grow; frames 3 to 9 are the seven counted.
    for (int k = 0; k < 3; ++k) frame(k);
    const long before = gNews.load();
    for (int k = 3; k < 10; ++k) frame(k);
    EXPECT_EQ(gNews.load() - before, 0) << "operator new calls in 7 warm frames";
    a->release();
    b->release();
}
#endif
