// Background decoding of prefetched textures: the same textures as decoding on first use,
// each file decoded into one texture, nothing left behind.
#include <unistd.h>

#include <filesystem>

#include "RenderFixture.h"

using namespace engine;

namespace {

// A content root with `n` distinct PNG textures in hd/textures and one broken file.
std::string makeContent(int n) {
    // One folder per test process: ctest runs tests side by side.
    const std::string root = rendertest::tempDir() + "prefetch_" + std::to_string(::getpid()) + "/";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "hd/textures");
    for (int i = 0; i < n; ++i) {
        std::vector<uint8_t> px(size_t(9 + i) * 5 * 4);
        for (size_t k = 0; k < px.size(); ++k) px[k] = uint8_t(k * 7 + size_t(i) * 31);
        ImageIO::savePNG(root + "hd/textures/t" + std::to_string(i) + ".png", 9 + i, 5, px.data());
    }
    std::FILE* f = std::fopen((root + "hd/textures/broken.png").c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    return root;
}

}  // namespace

class TextureCacheTest : public rendertest::RenderTest {};

class TextureCachePrefetch : public TextureCacheTest, public ::testing::WithParamInterface<bool> {};

// Taken at once or after the background threads are done.
TEST_P(TextureCachePrefetch, PrefetchedTexturesAreThoseDecodedOnFirstUse) {
    const int n = 12;
    FileUtils::getInstance().setContentRoot(makeContent(n));
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAll();
    std::vector<std::vector<uint8_t>> direct;
    for (int i = 0; i < n; ++i) {
        Texture2D* t = cache.addImage("textures/t" + std::to_string(i) + ".png");
        ASSERT_NE(t, nullptr);
        direct.push_back(t->getPixels());
    }
    cache.removeAll();
    cache.prefetchFolder("textures");
    EXPECT_EQ(cache.pendingCount(), size_t(n + 1));  // broken.png too: it fails when taken
    if (GetParam()) cache.waitForPrefetch();
    // Taken in reverse order: some decoded already, some in progress, some not begun.
    for (int i = n - 1; i >= 0; --i) {
        const std::string name = "textures/t" + std::to_string(i) + ".png";
        Texture2D* t = cache.addImage(name);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->getPixelsWide(), 9 + i);
        EXPECT_TRUE(t->getPixels() == direct[size_t(i)]) << i;
        EXPECT_EQ(t->getRowInfo().size(), 5u);
        EXPECT_EQ(cache.addImage(name), t);  // one texture per file
    }
    EXPECT_EQ(cache.addImage("textures/broken.png"), nullptr);
    EXPECT_EQ(cache.pendingCount(), 0u);
    EXPECT_EQ(cache.size(), size_t(n));
}

INSTANTIATE_TEST_SUITE_P(Taken, TextureCachePrefetch, ::testing::Values(false, true));

TEST_F(TextureCacheTest, PrefetchSkipsWhatIsCachedQueuedOrMissing) {
    FileUtils::getInstance().setContentRoot(makeContent(3));
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAll();
    Texture2D* cached = cache.addImage("textures/t0.png");
    ASSERT_NE(cached, nullptr);
    cache.prefetch({"textures/t0.png", "textures/t1.png", "textures/t1.png", "textures/nowhere.png", ""});
    EXPECT_EQ(cache.pendingCount(), 1u);
    EXPECT_EQ(cache.addImage("textures/t0.png"), cached);
    cache.prefetchFolder("no_such_folder");
    EXPECT_EQ(cache.pendingCount(), 1u);
}

TEST_F(TextureCacheTest, RemoveAllDropsPendingFilesAndLaterLoadsStillWork) {
    FileUtils::getInstance().setContentRoot(makeContent(8));
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAll();
    cache.prefetchFolder("textures");
    cache.removeAll();  // while the threads may be decoding
    EXPECT_EQ(cache.pendingCount(), 0u);
    EXPECT_EQ(cache.size(), 0u);
    Texture2D* t = cache.addImage("textures/t5.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 14);
}
