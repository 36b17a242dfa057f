// The picture sizes of egg map.
#include <gtest/gtest.h>

#include "platform/headless/LevelMap.h"

// The width and height go back through references, with a bool telling whether the picture can be
// made at all.
TEST(LevelMap, PictureSizeAndDefaultScale) {
    struct Case {
        engine::Vec2 world;
        float scale;
        bool ok;
        int w, h;
    };
    // Each side is world size times scale, rounded up: 1001 * 0.5 = 500.5 gives 501, while 4096 *
    // 0.125 = 512 stays exact.
    const Case cases[] = {
        {{4096.f, 1024.f}, 1.f, true, 4096, 1024},
        {{4096.f, 1536.f}, 0.125f, true, 512, 192},
        {{4000.f, 1001.f}, 0.5f, true, 2000, 501},  // rounded up: the last row is kept
        {{4096.f, 1024.f}, 8.f, false, 0, 0},        // beyond the largest side
        {{4096.f, 1024.f}, 0.f, false, 0, 0},
        {{0.f, 0.f}, 1.f, false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(LevelMap::pictureSize(c.world, c.scale, w, h), c.ok) << c.world.x << "x" << c.world.y << " @" << c.scale;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
    // The wider side decides: 8192 * 0.5 = 4096.
    EXPECT_FLOAT_EQ(LevelMap::defaultScale({8192.f, 2048.f}), 0.5f);
    EXPECT_FLOAT_EQ(LevelMap::defaultScale({2048.f, 1024.f}), 1.f);  // never enlarged
}
