// The rasteriser's fast paths (rows of one colour, transparent and opaque rows and blocks,
// column tables of unrotated quads), its vector loops and its band threads: each must give
// what the plain filter gives, and the same bytes in every combination.
#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "engine/RasterKernels.h"
#include "engine/RenderThreadPool.h"
#include "engine/SoftRasteriser.h"

using namespace engine;
using rendertest::frameQuad;
using rendertest::makeTexture;

namespace {

// Textures shaped like the shipped art.
Color4B sky(int, int y) { return Color4B(uint8_t(40 + y * 3), uint8_t(90 + y), uint8_t(250 - y * 2), 255); }
Color4B hills(int x, int y) {
    // Transparent above a wavy ridge (so some rows are all clear and some rows have clear
    // blocks between peaks), opaque and textured below it, a soft edge on the ridge.
    const int ridge = 20 + int(12 * std::sin(x * 0.11));
    if (y < ridge - 1 || (y < 34 && x % 40 < 17)) return Color4B(200, 10, 10, 0);  // colour under zero alpha
    const uint8_t a = y < ridge ? 128 : 255;
    return Color4B(uint8_t(x * 5), uint8_t(60 + y * 2), uint8_t((x * y) & 255), a);
}
Color4B cartoon(int x, int y) {
    // Flat areas of colour whose borders fall inside and across blocks of 16 texels.
    if (x + y / 3 < 21) return Color4B(30, 140, 40, 255);
    if ((x / 7 + y / 5) % 3 == 0) return Color4B(250, 220, 90, 255);
    return y > 30 ? Color4B(90, 60, 30, 255) : Color4B(90, 60, 31, 200);
}
Color4B noise(int x, int y) {
    const uint32_t h = uint32_t(x * 73856093) ^ uint32_t(y * 19349663);
    return Color4B(uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), uint8_t(h >> 24 | 1));
}

struct Mapping {
    const char* name;
    double sx, sy, ox, oy;  // texel = s * frame pixel + o (unrotated)
};
const Mapping kMappings[] = {
    {"one texel per pixel, fractional offset", 1.0, 1.0, 3.37, 0.41},
    {"shipped minification", 1.43, 1.25, -7.2, 2.6},
    {"magnified", 0.61, 0.77, 0.3, -1.9},
    {"mirrored", -1.3, 1.1, 5.5, 0.2},
    {"wide steps", 5.7, 0.9, 1.0, 0.0},
};

// Reference bilinear filter in double precision.
Color4B reference(const Texture2D* t, bool repeat, double u, double v) {
    u -= 0.5;
    v -= 0.5;
    const int w = t->getPixelsWide(), h = t->getPixelsHigh();
    auto fetch = [&](int x, int y) {
        if (repeat) {
            x = ((x % w) + w) % w;
            y = ((y % h) + h) % h;
        } else {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return t->pixelAt(x, y);
    };
    const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    const double fx = u - x0, fy = v - y0;
    const Color4B a = fetch(x0, y0), b = fetch(x0 + 1, y0), c = fetch(x0, y0 + 1), d = fetch(x0 + 1, y0 + 1);
    auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t s) {
        return uint8_t(std::lround((p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + s * fx) * fy));
    };
    return Color4B(mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a));
}

// A frame-covering quad (plus margin) whose texel coordinates follow the mapping.
QuadCommand mappedQuad(const Texture2D* t, const Mapping& m, int fw, int fh, Color4B color, BlendFunc blend) {
    QuadCommand q = frameQuad(-4, -4, fw + 4.f, fh + 4.f, t, color);
    const double corner[4][2] = {{-4, fh + 4.0}, {fw + 4.0, fh + 4.0}, {-4, -4}, {fw + 4.0, -4}};
    for (int k = 0; k < 4; ++k)
        q.uv[k] = Vec2(float((m.sx * corner[k][0] + m.ox) / t->getPixelsWide()),
                       float((m.sy * corner[k][1] + m.oy) / t->getPixelsHigh()));
    q.blend = blend;
    return q;
}

Frame draw(Renderer& r, int w, int h, const std::vector<QuadCommand>& quads, Color4B clear = Color4B(20, 30, 40, 255)) {
    Frame f;
    f.resize(w, h);
    r.begin(AffineTransform::identity());
    for (const QuadCommand& q : quads) r.addQuad(q);
    r.render(f, clear);
    return f;
}

int maxDifference(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// A busy scene touching every pixel loop: scaled layers with repeat, a tinted and a
// translucent layer, rotated and additive sprites, a general blend, flat quads, a quad
// drawn as two triangles.
std::vector<QuadCommand> busyScene(Texture2D* skyTex, Texture2D* hillTex, Texture2D* noiseTex, int fw, int fh) {
    std::vector<QuadCommand> qs;
    qs.push_back(mappedQuad(skyTex, {"", 0.02, 0.9, 0.3, 0.7}, fw, fh, Color4B(255, 255, 255, 255),
                            BlendFunc::alphaNonPremultiplied()));
    qs.push_back(mappedQuad(hillTex, kMappings[1], fw, fh, Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied()));
    qs.push_back(mappedQuad(hillTex, kMappings[2], fw, fh, Color4B(200, 180, 255, 255), BlendFunc::alphaNonPremultiplied()));
    qs.push_back(mappedQuad(hillTex, kMappings[3], fw, fh, Color4B(255, 255, 255, 140), BlendFunc::alphaNonPremultiplied()));
    for (int i = 0; i < 12; ++i) {
        QuadCommand q = frameQuad(0, 0, 1, 1, noiseTex, Color4B(255, uint8_t(200 + i * 4), 255, uint8_t(120 + i * 10)));
        const float cx = 7.f + i * 13.f, cy = 9.f + (i * 29) % 80, a = 0.3f + i * 0.5f, s = 6.f + i;
        const float c = std::cos(a) * s, sn = std::sin(a) * s;
        q.pos[0] = {cx - c + sn, cy + sn + c};
        q.pos[1] = {cx + c + sn, cy - sn + c};
        q.pos[2] = {cx - c - sn, cy + sn - c};
        q.pos[3] = {cx + c - sn, cy - sn - c};
        q.blend = i % 3 == 0 ? BlendFunc::additive() : i % 3 == 1 ? BlendFunc{gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA}
                                                                  : BlendFunc::alphaNonPremultiplied();
        qs.push_back(q);
    }
    qs.push_back(frameQuad(30, 40, 70, 61, nullptr, Color4B(10, 200, 30, 90)));
    QuadCommand trapezoid = frameQuad(50, 5, 120, 50, noiseTex);
    trapezoid.pos[3] = {140.f, 2.f};  // not a parallelogram: two triangles
    qs.push_back(trapezoid);
    return qs;
}

}  // namespace

class RasterPathsTest : public rendertest::RenderTest {
protected:
    void TearDown() override {
        SoftRasteriser::setVectorPaths(true);
        RenderTest::TearDown();
    }
};

TEST_F(RasterPathsTest, UnrotatedScaledQuadsMatchTheReferenceFilter) {
    // Copy blend: the frame receives the filtered texel, transparent ones included, so the
    // rows of one colour and the column tables are checked texel by texel.
    const int fw = 97, fh = 53;
    struct Tex {
        const char* name;
        Texture2D* tex;
    } texs[] = {{"sky", makeTexture(8, 40, sky)},
                {"hills", makeTexture(96, 48, hills)},
                {"cartoon", makeTexture(150, 40, cartoon)},
                {"noise", makeTexture(23, 17, noise)}};
    for (const Tex& t : texs) {
        for (bool repeat : {true, false}) {
            t.tex->setWrap(repeat ? Texture2D::Wrap::Repeat : Texture2D::Wrap::Clamp,
                           repeat ? Texture2D::Wrap::Repeat : Texture2D::Wrap::Clamp);
            for (const Mapping& m : kMappings) {
                SCOPED_TRACE(std::string(t.name) + ", " + m.name + (repeat ? ", repeat" : ", clamp"));
                Renderer r;
                const Frame f = draw(r, fw, fh, {mappedQuad(t.tex, m, fw, fh, Color4B(255, 255, 255, 255), {gl::ONE, gl::ZERO})});
                int worst = 0;
                for (int y = 0; y < fh; ++y)
                    for (int x = 0; x < fw; ++x)
                        worst = std::max(worst, maxDifference(f.pixel(x, y), reference(t.tex, repeat, m.sx * (x + 0.5) + m.ox,
                                                                                       m.sy * (y + 0.5) + m.oy)));
                EXPECT_LE(worst, 3);
            }
        }
    }
    for (const Tex& t : texs) t.tex->release();
}

TEST_F(RasterPathsTest, TransparentAndOpaqueRowsBlendLikeEveryOtherTexel) {
    // Alpha blending over a background: skipped transparent rows and blocks, copied opaque
    // rows, and a translucent tint that must not take the opaque-row copy.
    const int fw = 101, fh = 61;
    Texture2D* tex = makeTexture(96, 48, hills);
    tex->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    const Color4B bg(20, 30, 40, 255);
    for (uint8_t alpha : {uint8_t(255), uint8_t(100)}) {
        for (const Mapping& m : kMappings) {
            SCOPED_TRACE(std::string(m.name) + ", tint alpha " + std::to_string(alpha));
            Renderer r;
            const Frame f = draw(r, fw, fh, {mappedQuad(tex, m, fw, fh, Color4B(255, 255, 255, alpha), BlendFunc::alphaNonPremultiplied())}, bg);
            int worst = 0;
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) {
                    const Color4B s = reference(tex, true, m.sx * (x + 0.5) + m.ox, m.sy * (y + 0.5) + m.oy);
                    const double a = s.a / 255.0 * alpha / 255.0;
                    auto mix = [&](uint8_t sc, uint8_t dc) { return uint8_t(std::lround(sc * a + dc * (1 - a))); };
                    const Color4B want(mix(s.r, bg.r), mix(s.g, bg.g), mix(s.b, bg.b), mix(uint8_t(std::lround(a * 255)), bg.a));
                    worst = std::max(worst, maxDifference(f.pixel(x, y), want));
                }
            EXPECT_LE(worst, 4);
        }
    }
    tex->release();
}

TEST_F(RasterPathsTest, ScalarAndVectorLoopsGiveTheSameBytes) {
    if (!SoftRasteriser::vectorPaths()) GTEST_SKIP() << "built without vector loops";
    Texture2D* s = makeTexture(8, 40, sky);
    Texture2D* h = makeTexture(96, 48, hills);
    Texture2D* n = makeTexture(23, 17, noise);
    h->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    for (const auto& [fw, fh] : {std::pair<int, int>{157, 93}, {64, 3}, {1, 40}}) {
        SCOPED_TRACE(std::to_string(fw) + "x" + std::to_string(fh));
        const std::vector<QuadCommand> scene = busyScene(s, h, n, fw, fh);
        Renderer r;
        const Frame vec = draw(r, fw, fh, scene);
        SoftRasteriser::setVectorPaths(false);
        const Frame scalar = draw(r, fw, fh, scene);
        SoftRasteriser::setVectorPaths(true);
        EXPECT_TRUE(vec.rgba == scalar.rgba);
    }
    s->release();
    h->release();
    n->release();
}

TEST_F(RasterPathsTest, AnyThreadCountDrawsTheSameBytes) {
    Texture2D* s = makeTexture(8, 40, sky);
    Texture2D* h = makeTexture(96, 48, hills);
    Texture2D* n = makeTexture(23, 17, noise);
    h->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    // Frame heights that do not divide into the bands, and one with fewer rows than bands.
    for (const auto& [fw, fh] : {std::pair<int, int>{157, 93}, {80, 7}, {33, 2}}) {
        const std::vector<QuadCommand> scene = busyScene(s, h, n, fw, fh);
        Renderer one;
        const Frame expected = draw(one, fw, fh, scene);
        for (int threads : {2, 3, 4, 7}) {
            SCOPED_TRACE(std::to_string(fw) + "x" + std::to_string(fh) + ", threads " + std::to_string(threads));
            Renderer r;
            r.setThreads(threads);
            EXPECT_EQ(r.threads(), threads);
            // Twice: the pool's second frame reuses its threads.
            for (int round = 0; round < 2; ++round) EXPECT_TRUE(draw(r, fw, fh, scene).rgba == expected.rgba);
        }
    }
    Renderer r;
    r.setThreads(0);
    EXPECT_EQ(r.threads(), 1);
    r.setThreads(1000);
    EXPECT_EQ(r.threads(), Renderer::kMaxThreads);
    s->release();
    h->release();
    n->release();
}

TEST_F(RasterPathsTest, QuadOverTheWholeFrameHidesWhatIsBeneath) {
    // An opaque quad over the frame replaces the clear colour and everything drawn before
    // it; translucent or partial quads do not.
    Texture2D* n = makeTexture(23, 17, noise);
    Texture2D* s = makeTexture(8, 40, sky);
    const int fw = 40, fh = 30;
    QuadCommand under = frameQuad(5, 5, 20, 20, n);
    QuadCommand cover = frameQuad(0, 0, float(fw), float(fh), s);
    QuadCommand partial = frameQuad(0, 1, float(fw), float(fh), s);
    QuadCommand glass = frameQuad(-1, -1, float(fw) + 1, float(fh) + 1, s, Color4B(255, 255, 255, 128));
    Renderer r;
    const Frame alone = draw(r, fw, fh, {cover}, Color4B(1, 2, 3, 4));
    EXPECT_TRUE(draw(r, fw, fh, {under, cover}, Color4B(9, 9, 9, 9)).rgba == alone.rgba);
    const Frame p = draw(r, fw, fh, {under, partial}, Color4B(9, 9, 9, 9));
    EXPECT_EQ(p.pixel(3, 0).r, 9);  // row 0 is not covered: the clear colour stays
    const Frame g = draw(r, fw, fh, {under, glass}, Color4B(9, 9, 9, 255));
    EXPECT_NE(g.pixel(10, 10).r, alone.pixel(10, 10).r);  // the sprite shows through
    n->release();
    s->release();
}

TEST_F(RasterPathsTest, TextureRowsKnowTheirColourAndTransparency) {
    // Row 0 one colour, row 1 transparent with a colour, row 2 opaque but mixed, row 3 a
    // transparent block of 16 then a visible texel.
    Texture2D* t = makeTexture(40, 4, [](int x, int y) {
        switch (y) {
            case 0: return Color4B(7, 8, 9, 255);
            case 1: return Color4B(uint8_t(x), 1, 1, 0);
            case 2: return Color4B(uint8_t(x), 2, 3, 255);
            default: return x == 20 ? Color4B(1, 1, 1, 1) : Color4B(0, 0, 0, 0);
        }
    });
    using RI = Texture2D::RowInfo;
    const auto& rows = t->getRowInfo();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].flags, RI::kOpaque | RI::kUniform);
    EXPECT_EQ(rows[0].color, 7u | 8u << 8 | 9u << 16 | 255u << 24);
    EXPECT_EQ(rows[1].flags, RI::kClear);
    EXPECT_EQ(rows[2].flags, RI::kOpaque);
    EXPECT_EQ(rows[3].flags, 0);
    EXPECT_EQ(t->clearBlocks(1)[0], 0x7u);  // three blocks, the last one partial
    EXPECT_EQ(t->clearBlocks(3)[0], 0x1u | 0x4u);
    EXPECT_EQ(t->clearBlocks(0)[0], 0u);
    t->release();
}

TEST(RenderThreadPoolTest, RunsEveryTaskOnceOnItsWorkers) {
    for (int threads : {1, 2, 5}) {
        RenderThreadPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (int count : {0, 1, 3, 40}) {
            struct Ctx {
                std::vector<std::atomic<int>> hits;
                std::atomic<int> badWorker{0};
                int threads;
            } ctx{std::vector<std::atomic<int>>(size_t(std::max(count, 1))), {}, threads};
            pool.run(count, [](void* c, int task, int worker) {
                auto& x = *static_cast<Ctx*>(c);
                x.hits[size_t(task)]++;
                if (worker < 0 || worker >= x.threads) x.badWorker++;
            }, &ctx);
            for (int i = 0; i < count; ++i) EXPECT_EQ(ctx.hits[size_t(i)].load(), 1) << threads << " " << count << " " << i;
            EXPECT_EQ(ctx.badWorker.load(), 0);
        }
    }
}

TEST(FrameTest, ClearRowsTouchesOnlyThoseRows) {
    Frame f;
    f.resize(5, 4);
    f.clear(Color4B(1, 2, 3, 4));
    f.clearRows(Color4B(9, 9, 9, 9), 1, 3);
    f.clearRows(Color4B(5, 5, 5, 5), 3, 99);   // clipped to the frame
    f.clearRows(Color4B(6, 6, 6, 6), -5, 0);   // nothing
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(f.pixel(x, 0).b, 3);
        EXPECT_EQ(f.pixel(x, 1).r, 9);
        EXPECT_EQ(f.pixel(x, 2).a, 9);
        EXPECT_EQ(f.pixel(x, 3).g, 5);
    }
}

TEST(RasterKernelsTest, ColumnAndUniformRowFiltersMatchThePlainFilterForEveryFraction) {
    // Every (fx, fy): the column filter (vector and scalar, with paired and unpaired texel
    // columns) and the filter of one-colour rows against bilerp() itself.
    using namespace engine::raster;
    const int n = 256 + 3;  // every fx once, and a tail that is not a whole group
    std::vector<uint8_t> row0(64 * 4), row1(64 * 4);
    for (size_t i = 0; i < row0.size(); ++i) {
        row0[i] = uint8_t(i * 37 + 11);
        row1[i] = uint8_t(255 - i * 53);
    }
    std::vector<uint32_t> o0(n), o1(n), span((n + 3) / 4 * 2);
    std::vector<uint16_t> fx(n);
    std::vector<uint32_t> got(n), uniform(n);
    for (int paired = 0; paired < 2; ++paired) {
        for (int i = 0; i < n; ++i) {
            o0[size_t(i)] = uint32_t((i * 7) % 63) * 4;
            o1[size_t(i)] = paired ? o0[size_t(i)] + 4 : uint32_t((i * 11) % 64) * 4;
            fx[size_t(i)] = uint16_t(i % 256);
        }
        for (size_t g = 0; g < span.size() / 2; ++g) {
            span[g * 2] = paired ? kPairedGroup : 0;  // the columns as the group flag says
            span[g * 2 + 1] = 0;
        }
        const uint32_t c0 = load32(row0.data() + 8), c1 = load32(row1.data() + 20);
        for (bool vec : {true, false}) {
            gVectorPaths = vec;
            for (uint32_t fy = 0; fy < 256; ++fy) {
                bilerpColumns(got.data(), row0.data(), row1.data(), o0.data(), o1.data(), fx.data(), fy, n, span.data(),
                              nullptr);
                bilerpUniformRows(uniform.data(), c0, c1, fx.data(), fy, n);
                int bad = 0;
                for (int i = 0; i < n; ++i) {
                    const uint8_t* a = row0.data() + o0[size_t(i)];
                    const uint8_t* b = row0.data() + o1[size_t(i)];
                    const uint8_t* c = row1.data() + o0[size_t(i)];
                    const uint8_t* d = row1.data() + o1[size_t(i)];
                    const uint32_t want = bilerp(load32(a), load32(b), load32(c), load32(d), fx[size_t(i)], fy);
                    bad += got[size_t(i)] != want;
                    bad += uniform[size_t(i)] != bilerp(c0, c0, c1, c1, fx[size_t(i)], fy);
                }
                ASSERT_EQ(bad, 0) << "fy " << fy << (vec ? " vector" : " scalar") << (paired ? " paired" : "");
            }
        }
        gVectorPaths = true;
    }
}
