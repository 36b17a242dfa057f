#pragma once
// Shared helpers of the drawing tests: procedural textures, a small frame with the
// design-to-frame flip, and a fixture that points the files at the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/ImageIO.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace rendertest {

using engine::Color4B;

// A texture whose pixel (x, y) (y from the top) is f(x, y). The caller owns one reference.
inline engine::Texture2D* makeTexture(int w, int h, const std::function<Color4B(int, int)>& f) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = f(x, y);
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    auto* t = new engine::Texture2D();
    t->initWithPixels(w, h, std::move(px));
    return t;
}

// Design space (y up) onto a frame of `height` rows (y down), one pixel per unit.
inline engine::AffineTransform flipY(float height) {
    engine::AffineTransform t;
    t.d = -1.f;
    t.ty = height;
    return t;
}

// A quad covering the rectangle [x0, x1] x [y0, y1] of frame pixels (corners BL, BR, TL, TR
// with y down: "bottom" is the larger y), full texture.
inline engine::QuadCommand frameQuad(float x0, float y0, float x1, float y1, const engine::Texture2D* tex = nullptr,
                                     Color4B color = Color4B(255, 255, 255, 255)) {
    engine::QuadCommand q;
    q.texture = tex;
    q.pos[0] = {x0, y1};
    q.pos[1] = {x1, y1};
    q.pos[2] = {x0, y0};
    q.pos[3] = {x1, y0};
    q.uv[0] = {0.f, 1.f};
    q.uv[1] = {1.f, 1.f};
    q.uv[2] = {0.f, 0.f};
    q.uv[3] = {1.f, 0.f};
    q.color = color;
    return q;
}

inline std::string tempDir() {
    std::string d = std::string(EGG_BINARY_DIR) + "/render_tmp/";
    std::filesystem::create_directories(d);
    return d;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setContentRoot(std::string(EGG_SOURCE_DIR) + "/content");
        engine::FileUtils::getInstance().setSearchPaths({"hd"});
    }
    void TearDown() override {
        engine::AutoreleasePool::current().clear();
        engine::TextureCache::getInstance().removeAll();
    }
};

}  // namespace rendertest
