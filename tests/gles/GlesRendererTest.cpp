// The GLES backend against the software renderer on draw lists made for one feature each
// (blend functions, clipping at the frame's edges, repeat and clamp wrapping, linear and
// nearest filtering when magnified and minified, flips, tints, skewed quads), and what it
// does of its own: batching, the texture copies, readback sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/gles/GlesRenderer.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "render/RenderFixture.h"
#include "support/BackendCompare.h"

using namespace engine;
using rendertest::frameQuad;
using rendertest::makeTexture;

namespace {

constexpr int kW = 160, kH = 96;

// Textures shared by the cases (kept for the whole program).
Texture2D* checker() {
    static Texture2D* t = makeTexture(8, 8, [](int x, int y) {
        return ((x + y) & 1) ? Color4B(240, 40, 40, 255) : Color4B(30, 60, 220, 255);
    });
    return t;
}
Texture2D* softDisc() {
    static Texture2D* t = makeTexture(20, 20, [](int x, int y) {
        const double d = std::hypot(x + 0.5 - 10, y + 0.5 - 10) / 10.0;
        const uint8_t a = uint8_t(std::lround(255 * std::fmax(0.0, 1.0 - d)));
        return Color4B(uint8_t(100 + 7 * x), uint8_t(250 - 6 * y), 120, a);
    });
    return t;
}
Texture2D* gradient() {
    static Texture2D* t = makeTexture(37, 23, [](int x, int y) {
        return Color4B(uint8_t(x * 6), uint8_t(y * 10), uint8_t(255 - x * 3), uint8_t(80 + y * 7));
    });
    return t;
}

struct Case {
    std::string name;
    std::function<void(Renderer&)> build;
    // Share of pixels allowed beyond the channel tolerance. Nearest filtering over long rows
    // gets more: the software renderer steps texel coordinates in 16.16 fixed point along a
    // row, so a sample within about 1/500 texel of a texel boundary may take the neighbour
    // texel on one backend and not on the other (whole columns of a magnified texture).
    double badFraction = backends::kBadFraction;
};

void setSampling(Texture2D* t, Texture2D::Filter f, Texture2D::Wrap w) {
    t->setFilter(f, f);
    t->setWrap(w, w);
}

QuadCommand withBlend(QuadCommand q, uint32_t src, uint32_t dst) {
    q.blend = BlendFunc{src, dst};
    return q;
}

// A background that the blends have something to work on.
void backdrop(Renderer& r) {
    r.addQuad(frameQuad(0, 0, kW, kH / 2, nullptr, Color4B(200, 180, 40, 255)));
    r.addQuad(frameQuad(0, kH / 2, kW, kH, gradient()));
}

std::vector<Case> cases() {
    std::vector<Case> v;
    const uint32_t factors[] = {gl::ZERO, gl::ONE, gl::SRC_COLOR, gl::ONE_MINUS_SRC_COLOR, gl::SRC_ALPHA,
                                gl::ONE_MINUS_SRC_ALPHA, gl::DST_ALPHA, gl::ONE_MINUS_DST_ALPHA, gl::DST_COLOR,
                                gl::ONE_MINUS_DST_COLOR};
    // Every pair of blend factors, over a backdrop, with a tinted translucent texture.
    v.push_back({"every_blend_pair", [factors](Renderer& r) {
                     backdrop(r);
                     int k = 0;
                     for (uint32_t s : factors)
                         for (uint32_t d : factors) {
                             const float x = float(k % 20) * 8.f, y = float(k / 20) * 19.f;
                             r.addQuad(withBlend(frameQuad(x, y, x + 8, y + 19, softDisc(), Color4B(230, 200, 255, 200)), s, d));
                             ++k;
                         }
                 }});
    v.push_back({"unknown_factor_is_alpha_blending", [](Renderer& r) {
                     backdrop(r);
                     r.addQuad(withBlend(frameQuad(10, 10, 70, 70, softDisc()), 0x1234, gl::ONE));
                     r.addQuad(withBlend(frameQuad(80, 10, 140, 70, softDisc()), gl::SRC_ALPHA, 0x8888));
                 }});
    v.push_back({"additive_stack_and_transparent_colour", [](Renderer& r) {
                     r.addQuad(frameQuad(0, 0, kW, kH, nullptr, Color4B(10, 10, 30, 255)));
                     for (int i = 0; i < 24; ++i) {
                         const float x = 20.f + float(i) * 4.3f, y = 14.f + float(i % 5) * 7.1f;
                         r.addQuad(withBlend(frameQuad(x, y, x + 37.f, y + 41.f, softDisc(), Color4B(255, 140, 60, 90)),
                                             gl::SRC_ALPHA, gl::ONE));
                     }
                     // Alpha 0 with alpha or additive blending draws nothing.
                     r.addQuad(frameQuad(0, 0, kW, kH, nullptr, Color4B(255, 255, 255, 0)));
                     r.addQuad(withBlend(frameQuad(0, 0, kW, kH, nullptr, Color4B(255, 255, 255, 0)), gl::SRC_ALPHA, gl::ONE));
                 }});
    v.push_back({"premultiplied_one_one_minus_src_alpha", [](Renderer& r) {
                     backdrop(r);
                     r.addQuad(withBlend(frameQuad(12, 8, 150, 88, softDisc(), Color4B(128, 128, 128, 128)), gl::ONE,
                                         gl::ONE_MINUS_SRC_ALPHA));
                 }});
    // Quads cut by every edge of the frame, and one wholly outside.
    v.push_back({"clipped_at_the_frame_edges", [](Renderer& r) {
                     r.addQuad(frameQuad(-30, -20, 40, 50, gradient()));
                     r.addQuad(frameQuad(120, -15, 200, 30, softDisc(), Color4B(255, 255, 255, 220)));
                     r.addQuad(frameQuad(-12.5f, 60.25f, 30, 130, checker()));
                     r.addQuad(frameQuad(130.5f, 70, 171, 100.5f, nullptr, Color4B(90, 200, 90, 255)));
                     r.addQuad(frameQuad(400, 400, 500, 500, checker()));
                 }});
    // Texture coordinates beyond [0, 1], scrolled by a fraction: repeat and clamp.
    for (auto wrap : {Texture2D::Wrap::Repeat, Texture2D::Wrap::Clamp})
        for (auto filter : {Texture2D::Filter::Linear, Texture2D::Filter::Nearest}) {
            const std::string name = std::string(wrap == Texture2D::Wrap::Repeat ? "repeat" : "clamp") +
                                     (filter == Texture2D::Filter::Linear ? "_linear" : "_nearest");
            v.push_back({name, [wrap, filter](Renderer& r) {
                             Texture2D* t = gradient();
                             setSampling(t, filter, wrap);
                             QuadCommand q = frameQuad(4, 4, 156, 92, t);
                             for (Vec2& uv : q.uv) uv = Vec2(uv.x * 3.3f - 1.15f, uv.y * 2.6f + 0.37f);
                             r.addQuad(q);
                         }, filter == Texture2D::Filter::Nearest ? 0.01 : backends::kBadFraction});
        }
    // Magnified and minified, with each filter, at fractional positions.
    for (auto filter : {Texture2D::Filter::Linear, Texture2D::Filter::Nearest}) {
        const std::string name = std::string("scaled_") + (filter == Texture2D::Filter::Linear ? "linear" : "nearest");
        v.push_back({name, [filter](Renderer& r) {
                         Texture2D* t = gradient();
                         setSampling(t, filter, Texture2D::Wrap::Clamp);
                         r.addQuad(frameQuad(3.3f, 2.7f, 103.9f, 90.1f, t));  // magnified about 2.7 x 3.8
                         r.addQuad(frameQuad(110.2f, 5.6f, 125.7f, 15.1f, t));  // minified about 2.4 x 2.4
                         Texture2D* c = checker();
                         setSampling(c, filter, Texture2D::Wrap::Clamp);
                         r.addQuad(frameQuad(110.6f, 30.3f, 155.4f, 88.8f, c));
                     }});
    }
    // Flipped texture rectangles (a sub-rectangle of a texture, mirrored in x and in y),
    // rotated and skewed quads, tints.
    v.push_back({"flips_rotations_and_tints", [](Renderer& r) {
                     backdrop(r);
                     QuadCommand q = frameQuad(8, 8, 60, 60, gradient(), Color4B(255, 128, 60, 255));
                     std::swap(q.uv[0], q.uv[1]);
                     std::swap(q.uv[2], q.uv[3]);
                     for (Vec2& uv : q.uv) uv = Vec2(0.2f + uv.x * 0.5f, 0.1f + uv.y * 0.6f);
                     r.addQuad(q);
                     QuadCommand f = frameQuad(66, 8, 100, 60, softDisc(), Color4B(60, 255, 255, 180));
                     std::swap(f.uv[0], f.uv[2]);
                     std::swap(f.uv[1], f.uv[3]);
                     r.addQuad(f);
                     QuadCommand rot = frameQuad(0, 0, 1, 1, checker());
                     const float cx = 130, cy = 48, a = 0.47f, hw = 22, hh = 30;
                     const Vec2 corner[4] = {{-hw, hh}, {hw, hh}, {-hw, -hh}, {hw, -hh}};
                     for (int i = 0; i < 4; ++i)
                         rot.pos[i] = Vec2(cx + corner[i].x * std::cos(a) - corner[i].y * std::sin(a),
                                           cy + corner[i].x * std::sin(a) + corner[i].y * std::cos(a));
                     Texture2D* c = checker();
                     setSampling(c, Texture2D::Filter::Linear, Texture2D::Wrap::Clamp);
                     r.addQuad(rot);
                     QuadCommand skew = frameQuad(20, 66, 90, 94, gradient());
                     skew.pos[3].x += 17.f;  // not a parallelogram: two triangles
                     r.addQuad(skew);
                 }});
    return v;
}

class GlesRendererTest : public ::testing::TestWithParam<size_t> {};

TEST_P(GlesRendererTest, AgreesWithTheSoftwareRenderer) {
    const Case c = cases()[GetParam()];
    RenderBackend* gl = backends::gles();
    ASSERT_NE(gl, nullptr);
    for (Texture2D* t : {checker(), softDisc(), gradient()}) setSampling(t, Texture2D::Filter::Linear, Texture2D::Wrap::Clamp);
    Renderer r;
    r.begin(AffineTransform::identity());  // the draw lists are in frame pixels
    c.build(r);
    Frame soft, gles;
    soft.resize(kW, kH);
    r.render(soft, Color4B(20, 24, 32, 255));
    ASSERT_TRUE(r.render(*gl, kW, kH, Color4B(20, 24, 32, 255), &gles));
    // The case draws something: not only the clear colour.
    long drawn = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) drawn += !(soft.pixel(x, y) == Color4B(20, 24, 32, 255));
    EXPECT_GT(drawn, kW * kH / 20) << c.name;
    EXPECT_TRUE(backends::agree(soft, gles, std::string("case_") + c.name, backends::kChannel, c.badFraction));
    EXPECT_EQ(gles::GlesRenderer::glErrorCount(), 0) << "GL errors (debug builds check every call)";
}

INSTANTIATE_TEST_SUITE_P(Cases, GlesRendererTest, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return cases()[i.param].name; });

}  // namespace

namespace {

// A draw list of `n` quads cycling through `textures` (null: flat colour) with `blends`.
void quads(Renderer& r, int n, const std::vector<const Texture2D*>& textures, const std::vector<BlendFunc>& blends) {
    r.begin(AffineTransform::identity());
    for (int i = 0; i < n; ++i) {
        const int cell = i % 144;  // 16 x 9 cells of the frame, drawn over again
        QuadCommand q = frameQuad(float(cell % 16) * 10.f, float(cell / 16) * 10.f, float(cell % 16) * 10.f + 9.f,
                                  float(cell / 16) * 10.f + 9.f, textures[size_t(i) % textures.size()]);
        q.blend = blends[size_t(i) % blends.size()];
        r.addQuad(q);
    }
}

gles::GlesRenderer* glesRenderer() { return static_cast<gles::GlesRenderer*>(backends::gles()); }

}  // namespace

TEST(GlesBatching, OneDrawCallPerRunOfTextureAndBlend) {
    gles::GlesRenderer* gl = glesRenderer();
    ASSERT_NE(gl, nullptr);
    const BlendFunc alpha, add = BlendFunc::additive();
    struct Row {
        const char* what;
        std::vector<const Texture2D*> textures;
        std::vector<BlendFunc> blends;
        int quads, calls;
    };
    const Row rows[] = {
        {"one texture, one blend", {checker()}, {alpha}, 120, 1},
        {"flat quads batch together", {nullptr}, {alpha}, 50, 1},
        {"alternating textures", {checker(), softDisc()}, {alpha}, 40, 40},
        {"alternating blends", {checker()}, {alpha, add}, 30, 30},
        {"texture and flat alternating", {checker(), nullptr}, {alpha}, 20, 20},
    };
    for (const Row& row : rows) {
        Renderer r;
        quads(r, row.quads, row.textures, row.blends);
        Frame f;
        ASSERT_TRUE(r.render(*gl, kW, kH, Color4B(0, 0, 0, 255), &f)) << row.what;
        EXPECT_EQ(gl->drawCalls(), row.calls) << row.what;
        EXPECT_EQ(gl->quadsDrawn(), row.quads) << row.what;
    }
}

TEST(GlesBatching, ABatchLongerThanTheVertexBufferIsSplit) {
    gles::GlesRenderer* gl = glesRenderer();
    ASSERT_NE(gl, nullptr);
    Renderer r;
    const int n = gles::GlesRenderer::kMaxBatchQuads + 10;
    quads(r, n, {checker()}, {BlendFunc()});
    Frame soft, gles;
    soft.resize(kW, kH);
    r.render(soft, Color4B(0, 0, 0, 255));
    ASSERT_TRUE(r.render(*gl, kW, kH, Color4B(0, 0, 0, 255), &gles));
    EXPECT_EQ(gl->drawCalls(), 2);
    EXPECT_EQ(gl->quadsDrawn(), n);
    EXPECT_TRUE(backends::agree(soft, gles, "long_batch"));
}

TEST(GlesTextures, UploadedOnceRedrawnWhenThePixelsChangeAndDroppedWhenUnused) {
    gles::GlesRenderer* gl = glesRenderer();
    ASSERT_NE(gl, nullptr);
    Texture2D* t = makeTexture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); });
    Renderer r;
    Frame f;
    auto draw = [&](const Texture2D* tex) {
        r.begin(AffineTransform::identity());
        if (tex) r.addQuad(frameQuad(0, 0, kW, kH, tex));
        return r.render(*gl, kW, kH, Color4B(0, 0, 0, 255), &f);
    };
    ASSERT_TRUE(draw(t));
    const size_t uploads = gl->textures().uploads();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(draw(t));
    EXPECT_EQ(gl->textures().uploads(), uploads) << "a texture drawn again is not uploaded again";
    EXPECT_EQ(f.pixel(10, 10), Color4B(255, 0, 0, 255));

    // New pixels in the same texture object: the GPU copy follows.
    std::vector<uint8_t> green(4 * 4 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    ASSERT_TRUE(t->initWithPixels(4, 4, green));
    ASSERT_TRUE(draw(t));
    EXPECT_EQ(gl->textures().uploads(), uploads + 1);
    EXPECT_EQ(f.pixel(10, 10), Color4B(0, 255, 0, 255));

    // Not drawn for a sweep period: its copies go.
    const size_t held = gl->textures().size();
    for (uint32_t i = 0; i < 2 * gles::GlesTextureCache::kSweepFrames; ++i) ASSERT_TRUE(draw(nullptr));
    EXPECT_LT(gl->textures().size(), held);
    ASSERT_TRUE(draw(t));
    EXPECT_EQ(f.pixel(10, 10), Color4B(0, 255, 0, 255)) << "uploaded again after the sweep";
    t->release();
}

TEST(GlesReadback, FollowsTheFrameSize) {
    gles::GlesRenderer* gl = glesRenderer();
    ASSERT_NE(gl, nullptr);
    for (const auto& size : {std::pair<int, int>{33, 17}, {kW, kH}, {7, 300}}) {
        Renderer r;
        r.begin(AffineTransform::identity());
        r.addQuad(frameQuad(0, 0, 1, 1, nullptr, Color4B(250, 10, 10, 255)));  // the top-left pixel
        Frame f;
        ASSERT_TRUE(r.render(*gl, size.first, size.second, Color4B(0, 0, 40, 255), &f));
        ASSERT_EQ(f.width, size.first);
        ASSERT_EQ(f.height, size.second);
        EXPECT_EQ(f.pixel(0, 0), Color4B(250, 10, 10, 255)) << "row 0 is the top row";
        EXPECT_EQ(f.pixel(size.first - 1, size.second - 1), Color4B(0, 0, 40, 255));
    }
    Renderer r;
    r.begin(AffineTransform::identity());
    Frame f;
    EXPECT_FALSE(r.render(*gl, 0, 10, Color4B(0, 0, 0, 255), &f)) << "an empty frame is not drawn";
}
