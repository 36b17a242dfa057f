// The rasteriser: blend arithmetic, sampling, fill rule, draw order and robustness.
#include <algorithm>
#include <cmath>
#include <limits>

#include "RenderFixture.h"

using namespace engine;
using rendertest::frameQuad;
using rendertest::makeTexture;

namespace {

// Reference GL blending in floating point (factors per channel, result clamped).
double factor(uint32_t f, const double s[4], const double d[4], int ch) {
    // The colour factors read the channel being blended, the alpha factors read index 3 whatever
    // the channel. For ch = 3 the two kinds therefore give the same value.
    switch (f) {
        case gl::ZERO: return 0;
        case gl::ONE: return 1;
        case gl::SRC_COLOR: return s[ch];
        case gl::ONE_MINUS_SRC_COLOR: return 1 - s[ch];
        case gl::SRC_ALPHA: return s[3];
        case gl::ONE_MINUS_SRC_ALPHA: return 1 - s[3];
        case gl::DST_ALPHA: return d[3];
        case gl::ONE_MINUS_DST_ALPHA: return 1 - d[3];
        case gl::DST_COLOR: return d[ch];
        case gl::ONE_MINUS_DST_COLOR: return 1 - d[ch];
    }
    // ADD_FAILURE does not leave the function, so a value still has to be returned; the running
    // test is marked failed either way.
    ADD_FAILURE() << "unknown factor";
    return 0;
}

// Works on channels scaled to 0..1 and returns to bytes once, at the end. Red 200 with alpha 128
// over red 60, alpha blended: 200 * 0.502 + 60 * 0.498 = 130.3, stored as 130.
Color4B referenceBlend(Color4B src, Color4B dst, BlendFunc bf) {
    const double s[4] = {src.r / 255.0, src.g / 255.0, src.b / 255.0, src.a / 255.0};
    const double d[4] = {dst.r / 255.0, dst.g / 255.0, dst.b / 255.0, dst.a / 255.0};
    uint8_t out[4];
    for (int c = 0; c < 4; ++c) {
        const double v = s[c] * factor(bf.src, s, d, c) + d[c] * factor(bf.dst, s, d, c);
        // The clamp must come before the narrowing. Red 200 at alpha 200 added to 100 gives 256.9,
        // which rounds to 257 and would wrap to 1 in a byte instead of saturating at 255.
        out[c] = uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    }
    return Color4B(out[0], out[1], out[2], out[3]);
}

::testing::AssertionResult near(Color4B a, Color4B b, int tol) {
    // The largest difference over the four channels, alpha included, so one bad channel fails the
    // comparison. The bytes are promoted to int before subtracting, so a negative difference is no
    // problem.
    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a)
                                         << ") vs (" << int(b.r) << "," << int(b.g) << "," << int(b.b) << ","
                                         << int(b.a) << ")";
}

// Draws the quads in the order listed, under an identity transform, so their corners are frame
// pixels with y down. begin() drops the commands of the previous call, which lets a test reuse one
// Renderer. Textures are referenced by pointer and must live until this returns.
Frame render(Renderer& r, int w, int h, Color4B clear, std::initializer_list<QuadCommand> quads) {
    Frame f;
    f.resize(w, h);
    r.begin(AffineTransform::identity());
    for (const QuadCommand& q : quads) r.addQuad(q);
    r.render(f, clear);
    return f;
}

// src becomes the colour of an untextured quad and dst the colour the frame is cleared to, so one
// draw performs exactly one blend of the two.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    Color4B src, dst;
};

}  // namespace

class RendererTest : public rendertest::RenderTest {};

TEST_F(RendererTest, BlendFactorsMatchGLArithmetic) {
    const Color4B half(200, 100, 40, 128), clear(0, 0, 0, 0), opaque(250, 10, 90, 255);
    const Color4B dstA(60, 180, 220, 255), dstB(100, 100, 100, 64), white(255, 255, 255, 255);
    // The sources cover alpha 0, 3, 128 and 255, and dstB has a translucent alpha, so a shortcut
    // for clear or opaque pixels has to agree with the general formula as well.
    const BlendCase cases[] = {
        {"alpha half", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, half, dstA},
        {"alpha over translucent dst", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, half, dstB},
        {"alpha opaque", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, opaque, dstA},
        {"alpha nearly clear", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, Color4B(255, 255, 255, 3), dstA},
        {"additive saturates", {gl::SRC_ALPHA, gl::ONE}, Color4B(200, 200, 30, 200), Color4B(100, 250, 10, 255)},
        {"additive half", {gl::SRC_ALPHA, gl::ONE}, half, dstA},
        {"copy", {gl::ONE, gl::ZERO}, half, dstA},
        {"one one", {gl::ONE, gl::ONE}, half, dstA},
        {"keep dst", {gl::ZERO, gl::ONE}, half, dstA},
        {"multiply", {gl::DST_COLOR, gl::ZERO}, half, dstA},
        {"multiply over", {gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA}, half, dstA},
        {"screen", {gl::ONE_MINUS_DST_COLOR, gl::ONE}, half, dstA},
        {"dst alpha", {gl::DST_ALPHA, gl::ONE_MINUS_DST_ALPHA}, half, dstB},
        {"premultiplied", {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}, Color4B(100, 50, 20, 128), dstA},
        {"premultiplied opaque", {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}, opaque, dstA},
        {"src colour", {gl::SRC_COLOR, gl::ONE_MINUS_SRC_COLOR}, half, dstA},
        {"invisible alpha", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, clear, dstA},
        {"white on white add", {gl::SRC_ALPHA, gl::ONE}, white, white},
    };
    Renderer r;
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        QuadCommand q = frameQuad(0, 0, 4, 4, nullptr, c.src);
        q.blend = c.blend;
        const Frame f = render(r, 4, 4, c.dst, {q});
        // An inner pixel, away from the edges of the quad. The tolerance of 1 allows integer
        // arithmetic to round differently from the floating-point reference.
        EXPECT_TRUE(near(f.pixel(1, 2), referenceBlend(c.src, c.dst, c.blend), 1));
    }
}

TEST_F(RendererTest, UnknownBlendFactorFallsBackToAlphaBlending) {
    Renderer r;
    QuadCommand q = frameQuad(0, 0, 2, 2, nullptr, Color4B(200, 0, 0, 128));
    // Neither value is a factor the reference knows, so the expectation below is built with a
    // default BlendFunc instead: 200 * 0.502 gives red 100 and 200 * 0.498 gives blue 100.
    q.blend = BlendFunc{0x9999, 0x1234};
    const Frame f = render(r, 2, 2, Color4B(0, 0, 200, 255), {q});
    EXPECT_TRUE(near(f.pixel(0, 0), referenceBlend(q.color, Color4B(0, 0, 200, 255), BlendFunc()), 1));
}

TEST_F(RendererTest, TextureIsModulatedByQuadColour) {
    Texture2D* tex = makeTexture(1, 1, [](int, int) { return Color4B(200, 100, 50, 255); });
    Renderer r;
    const Frame f = render(r, 2, 2, Color4B(0, 0, 0, 255), {frameQuad(0, 0, 2, 2, tex, Color4B(128, 255, 0, 255))});
    // Each channel is texel * colour / 255: 200 * 128 / 255 = 100.4, 100 * 255 / 255 = 100 and 50
    // * 0 = 0. Both alphas are 255, so nothing of the background shows through.
    EXPECT_TRUE(near(f.pixel(0, 0), Color4B(100, 100, 0, 255), 1));
    // Opacity turns the opaque texture into a blend (frame alpha: 0.2 * 0.2 + 1 * 0.8).
    const Frame g = render(r, 2, 2, Color4B(0, 0, 0, 255), {frameQuad(0, 0, 2, 2, tex, Color4B(255, 255, 255, 51))});
    // An alpha of 51 is 0.2, so over black 200, 100, 50 become 40, 20, 10. The resulting alpha is
    // 0.84 * 255 = 214.2.
    EXPECT_TRUE(near(g.pixel(1, 1), Color4B(40, 20, 10, 214), 1));
    tex->release();
}

TEST_F(RendererTest, NearestFilterMagnifiesIntoBlocks) {
    const Color4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    // Row 0 of the texture is its top row, and frameQuad puts v = 0 at the smaller y, so the array
    // reads in the same order as the picture on the frame.
    Texture2D* tex = makeTexture(2, 2, [&](int x, int y) { return colours[y * 2 + x]; });
    tex->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Nearest);
    Renderer r;
    const Frame f = render(r, 8, 8, Color4B(0, 0, 0, 255), {frameQuad(0, 0, 8, 8, tex)});
    // Each texel covers 4 x 4 pixels: pixel (5, 2) belongs to entry (2 / 4) * 2 + 5 / 4 = 1. With
    // nearest filtering no arithmetic may alter the colour, hence the tolerance of 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_TRUE(near(f.pixel(x, y), colours[(y / 4) * 2 + x / 4], 0)) << x << "," << y;
    tex->release();
}

// No filter is set here, so the test also pins down that a new texture filters linearly.
TEST_F(RendererTest, LinearFilterInterpolatesAndWrapDecidesTheBorder) {
    // A black and a white texel stretched over 8 pixels: pixel centres fall at texel
    // positions (x + 0.5) / 4 - 0.5.
    struct Case {
        Texture2D::Wrap wrap;
        // Pixel 2 falls at 2.5 / 4 - 0.5 = 0.125, so it is 0.125 * 255 = 32 in both modes. Pixel 0
        // falls at -0.375: clamping mixes black with black and gives 0, repeating mixes in the
        // white texel from the other end and gives 0.375 * 255 = 96.
        int expected[8];
    } cases[] = {
        {Texture2D::Wrap::Clamp, {0, 0, 32, 96, 159, 223, 255, 255}},
        {Texture2D::Wrap::Repeat, {96, 32, 32, 96, 159, 223, 223, 159}},
    };
    for (const Case& c : cases) {
        Texture2D* tex = makeTexture(2, 1, [](int x, int) { return x == 0 ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255); });
        tex->setWrap(c.wrap, c.wrap);
        Renderer r;
        const Frame f = render(r, 8, 1, Color4B(9, 9, 9, 255), {frameQuad(0, 0, 8, 1, tex)});
        for (int x = 0; x < 8; ++x) EXPECT_NEAR(f.pixel(x, 0).r, c.expected[x], 2) << "x=" << x << " repeat=" << (c.wrap == Texture2D::Wrap::Repeat);
        tex->release();
    }
}

TEST_F(RendererTest, RepeatWrapTilesTextureCoordinatesOutsideTheUnitSquare) {
    // Four columns 0, 1, 2, 3 in the red channel; the quad's coordinates run over
    // [-1.25, 0.75] (two tiles, shifted by a quarter).
    Texture2D* tex = makeTexture(4, 1, [](int x, int) { return Color4B(uint8_t(x * 60), 0, 0, 255); });
    tex->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Nearest);
    Renderer r;
    for (bool repeat : {true, false}) {
        tex->setWrap(repeat ? Texture2D::Wrap::Repeat : Texture2D::Wrap::Clamp, Texture2D::Wrap::Clamp);
        QuadCommand q = frameQuad(0, 0, 8, 1, tex);
        // Maps 0 to -1.25 and 1 to 0.75, a span of two tiles or 8 texels, so each pixel meets one
        // texel. The centre of pixel 0 lands at u = -1.125, which is texel -4.5, so column -5: it
        // repeats to column 3 and clamps to column 0.
        for (Vec2& uv : q.uv) uv.x = uv.x * 2.f - 1.25f;
        const Frame f = render(r, 8, 1, Color4B(0, 0, 0, 255), {q});
        const int expectRepeat[8] = {3, 0, 1, 2, 3, 0, 1, 2};
        const int expectClamp[8] = {0, 0, 0, 0, 0, 0, 1, 2};
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(f.pixel(x, 0).r, (repeat ? expectRepeat : expectClamp)[x] * 60) << "x=" << x << " repeat=" << repeat;
    }
    tex->release();
}

TEST_F(RendererTest, LargeScrollOffsetsStayExact) {
    // Coordinates far from the unit square (a texture scrolled for a long time) sample the
    // same texels as their fractional part.
    Texture2D* tex = makeTexture(4, 4, [](int x, int y) { return Color4B(uint8_t(x * 60), uint8_t(y * 60), 0, 255); });
    tex->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Nearest);
    tex->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    Renderer r;
    QuadCommand a = frameQuad(0, 0, 4, 4, tex);
    QuadCommand b = a;
    // Whole tile counts leave the fractional part alone. Floats near 5000 are about 0.0005 apart,
    // far less than the 0.125 between a sample point and the nearest texel border, so the bytes
    // have to match exactly.
    for (Vec2& uv : b.uv) uv = uv + Vec2(5000.f, -3000.f);
    const Frame fa = render(r, 4, 4, Color4B(0, 0, 0, 255), {a});
    const Frame fb = render(r, 4, 4, Color4B(0, 0, 0, 255), {b});
    EXPECT_EQ(fa.rgba, fb.rgba);
    tex->release();
}

TEST_F(RendererTest, AdjacentQuadsAndTrianglesNeverOverlapOrLeaveGaps) {
    // Additive quads on black: a pixel drawn twice would be 200, a gap 0.
    Renderer r;
    const Color4B c(100, 0, 0, 255);
    // The shared edge x = 5.5 runs through the centres of pixel column 5, the case where a
    // careless edge rule draws a pixel twice or not at all. Both quads end at y = 9.5, likewise on
    // a row of centres.
    QuadCommand left = frameQuad(1.3f, 0.7f, 5.5f, 9.5f, nullptr, c), right = frameQuad(5.5f, 0.7f, 11.2f, 9.5f, nullptr, c);
    left.blend = right.blend = BlendFunc{gl::ONE, gl::ONE};
    // A quad whose texture coordinates are not affine is drawn as two triangles.
    Texture2D* tex = makeTexture(1, 1, [](int, int) { return Color4B(255, 255, 255, 255); });
    QuadCommand split = frameQuad(1.3f, 10.f, 11.2f, 19.6f, tex, c);
    // An affine mapping would need (1, 0) in this corner, given the other three. The texture is a
    // single white texel, so the odd coordinates cannot change the colour and the diagonal between
    // the triangles would show up only as 0 or 200.
    split.uv[3] = Vec2(0.7f, 0.1f);
    split.blend = BlendFunc{gl::ONE, gl::ONE};
    // The frame is larger than the quads on each side, so pixels drawn outside them are caught as
    // well.
    const Frame f = render(r, 13, 21, Color4B(0, 0, 0, 255), {left, right, split});
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 13; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // A pixel belongs to a quad when its centre does, with the left and top edges included
            // and the right and bottom ones excluded. Column 5 therefore goes to the right quad,
            // and row 9, centred at 9.5, stays black between the upper quads and the lower one.
            const bool inside = cx >= 1.3 && cx < 11.2 && ((cy >= 0.7 && cy < 9.5) || (cy >= 10.0 && cy < 19.6));
            EXPECT_EQ(f.pixel(x, y).r, inside ? 100 : 0) << x << "," << y;
        }
    tex->release();
}

TEST_F(RendererTest, RotatedQuadCoversItsAreaOnly) {
    // A 20 x 20 square rotated by 45 degrees about (20, 20): its pixels lie within the
    // diamond |x - 20| + |y - 20| <= 14.14. Pixel centres sit on the lines |x| + |y| = k
    // (k whole), 4k of them on each, so exactly 4 * (1 + ... + 14) = 420 are inside.
    Renderer r;
    QuadCommand q;
    const float h = 10.f;
    const float c = std::cos(0.78539816f), s = std::sin(0.78539816f);
    // Rotates about the origin, then moves the centre to (20, 20). The corner (-10, 10) becomes
    // (5.86, 20), the left tip of the diamond.
    auto rot = [&](float x, float y) { return Vec2(20.f + x * c - y * s, 20.f + x * s + y * c); };
    q.pos[0] = rot(-h, h);
    q.pos[1] = rot(h, h);
    q.pos[2] = rot(-h, -h);
    q.pos[3] = rot(h, -h);
    q.color = Color4B(255, 255, 255, 255);
    const Frame f = render(r, 40, 40, Color4B(0, 0, 0, 255), {q});
    int count = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double d = std::fabs(x + 0.5 - 20) + std::fabs(y + 0.5 - 20);
            const bool lit = f.pixel(x, y).r == 255;
            count += lit;
            if (d < 13.5) {
                EXPECT_TRUE(lit) << x << "," << y;
            }
            if (d > 14.8) {
                EXPECT_FALSE(lit) << x << "," << y;
            }
        }
    EXPECT_EQ(count, 420);
}

TEST_F(RendererTest, EqualGlobalZKeepsSubmissionOrderAndLowerZDrawsFirst) {
    // Half-transparent quads: the result depends on the order they are blended in.
    const Color4B red(255, 0, 0, 128), green(0, 255, 0, 128), blue(0, 0, 255, 128);
    struct Item { Color4B c; float z; };
    // Submission order mixes the z values, and both z 0 and z 1 occur with different colours, so
    // sorting by z alone is not enough: the order within one z must survive.
    const Item items[] = {{red, 1.f}, {green, 0.f}, {blue, 1.f}, {green, -2.f}, {red, 0.f}, {blue, 1.f}};
    Renderer r;
    Frame f;
    f.resize(2, 2);
    r.begin(AffineTransform::identity());
    for (const Item& it : items) {
        QuadCommand q = frameQuad(0, 0, 2, 2, nullptr, it.c);
        q.globalZ = it.z;
        r.addQuad(q);
    }
    r.render(f, Color4B(0, 0, 0, 255));
    // Expected order: z -2 (green), z 0 (green, red), z 1 (red, blue, blue).
    Color4B expect(0, 0, 0, 255);
    // Feeds each result back in as the next destination, rounding to bytes at each step like a
    // frame does. The rounding errors of six blends can add up, hence the wider tolerance of 3.
    for (const Color4B& c : {green, green, red, red, blue, blue}) expect = referenceBlend(c, expect, BlendFunc());
    EXPECT_TRUE(near(f.pixel(1, 1), expect, 3));
    EXPECT_EQ(r.commandCount(), 6u);  // kept for inspection until the next begin()
    // Starting a new list is what empties the old one; render() leaves it in place.
    r.begin(AffineTransform::identity());
    EXPECT_EQ(r.commandCount(), 0u);
}

TEST_F(RendererTest, ManyEqualZCommandsStayInOrderAfterSorting) {
    // A long list with interleaved z values, each command overwriting one pixel.
    Renderer r;
    Frame f;
    f.resize(64, 1);
    r.begin(AffineTransform::identity());
    // Ten commands hit each pixel, one per round of 64. Red records the round and green the z, so
    // the pixel itself tells which command came last; opaque colours make that command replace the
    // earlier ones.
    for (int i = 0; i < 640; ++i) {
        QuadCommand q = frameQuad(float(i % 64), 0, float(i % 64 + 1), 1, nullptr, Color4B(uint8_t(i / 64), uint8_t(i % 3), 0, 255));
        q.globalZ = float(i % 3);
        r.addQuad(q);
    }
    r.render(f, Color4B(0, 0, 0, 255));
    for (int x = 0; x < 64; ++x) {
        // The last command of the highest z that touches pixel x wins.
        int winner = -1;
        // Finds the winner by brute force, without sorting. Pixel 0 is hit by i = 0, 64, ..., 576;
        // z is 2 for 128, 320 and 512, and the latest of them, 512, must win with red 8 and green
        // 2. A sort that is not stable could leave 128 or 320 on top.
        for (int i = 0; i < 640; ++i)
            if (i % 64 == x && (winner < 0 || i % 3 > winner % 3 || (i % 3 == winner % 3 && i > winner))) winner = i;
        EXPECT_EQ(f.pixel(x, 0).r, winner / 64) << x;
        EXPECT_EQ(f.pixel(x, 0).g, winner % 3) << x;
    }
}

TEST_F(RendererTest, DesignTransformFlipsAndScalesIntoTheFrame) {
    // Design (y up) 0..10 onto a 20 x 20 frame at scale 2: a quad at design y 0..2 lands
    // in the bottom rows of the frame.
    Renderer r;
    Frame f;
    f.resize(20, 20);
    // The fields not set here keep their identity defaults. A point (x, y) goes to (2x, 20 - 2y).
    AffineTransform t;
    t.a = 2.f;
    t.d = -2.f;
    t.ty = 20.f;
    r.begin(t);
    QuadCommand q;
    // Corners in the order BL, BR, TL, TR, here with y up. (1, 0) maps to (2, 20) and (4, 2) to
    // (8, 16), so the quad fills columns 2 to 7 and rows 16 to 19.
    q.pos[0] = {1, 0};
    q.pos[1] = {4, 0};
    q.pos[2] = {1, 2};
    q.pos[3] = {4, 2};
    q.color = Color4B(255, 255, 255, 255);
    r.addQuad(q);
    r.render(f, Color4B(0, 0, 0, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(f.pixel(x, y).r, (x >= 2 && x < 8 && y >= 16) ? 255 : 0) << x << "," << y;
}

TEST_F(RendererTest, DegenerateOffscreenAndNonFiniteQuadsAreSkipped) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    Texture2D* tex = makeTexture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    tex->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    // Zero width but a height of 6: there is no area to cover, although the corners are finite and
    // inside the frame.
    QuadCommand zero = frameQuad(3, 3, 3, 9, tex);
    QuadCommand far = frameQuad(1e6f, 1e6f, 1e6f + 10, 1e6f + 10, tex);
    QuadCommand huge = frameQuad(-1e9f, -1e9f, 1e9f, 1e9f, tex, Color4B(0, 0, 255, 255));
    // The NaN reaches both right-hand corners, while the left-hand ones stay valid.
    QuadCommand bad = frameQuad(0, 0, nan, 4, tex);
    QuadCommand infinite = frameQuad(-inf, 0, inf, 4, tex);
    // The positions are fine here and one texture coordinate is not; the whole quad has to be
    // skipped, not just the part near that corner.
    QuadCommand badUV = frameQuad(0, 0, 4, 4, tex);
    badUV.uv[1].x = nan;
    Renderer r;
    // The quads that must vanish are drawn in one list over black. They would draw white, so a
    // single covered pixel fails the loop below.
    Frame f = render(r, 8, 8, Color4B(0, 0, 0, 255), {zero, far, bad, infinite, badUV});
    for (int i = 0; i < 64; ++i) EXPECT_EQ(f.pixel(i % 8, i / 8), Color4B(0, 0, 0, 255));
    // A quad far larger than the frame is clipped and fills it.
    f = render(r, 8, 8, Color4B(0, 0, 0, 255), {huge});
    for (int i = 0; i < 64; ++i) EXPECT_EQ(f.pixel(i % 8, i / 8), Color4B(0, 0, 255, 255));
    // An empty frame is fine too.
    f = render(r, 0, 0, Color4B(0, 0, 0, 255), {huge});
    // The quad would cover any frame, yet with 0 x 0 pixels there is no storage to write to, and
    // none may be created.
    EXPECT_TRUE(f.rgba.empty());
    tex->release();
}

TEST_F(RendererTest, FrameSavesAndReloadsAsPNG) {
    Frame f;
    f.resize(5, 3);
    f.clear(Color4B(10, 20, 30, 255));
    // In a frame 5 wide, pixel 7 is (2, 1). Giving it its own red and a translucent alpha makes a
    // lost alpha channel or pixels written to the wrong place visible after reloading.
    f.rgba[4 * 7] = 200;
    f.rgba[4 * 7 + 3] = 77;
    const std::string path = rendertest::tempDir() + "frame_roundtrip.png";
    ASSERT_TRUE(f.savePNG(path));
    Image img;
    ASSERT_TRUE(ImageIO::load(path, img));
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);
    EXPECT_EQ(img.rgba, f.rgba);
    // Failure is reported through the return value, both for a directory that does not exist and
    // for a frame without pixels.
    EXPECT_FALSE(f.savePNG("/nonexistent-dir/x/frame.png"));
    Frame empty;
    EXPECT_FALSE(empty.savePNG(rendertest::tempDir() + "empty.png"));
}

TEST_F(RendererTest, BilinearSamplingMatchesAReferenceForEveryMapping) {
    // The texture coordinate of a frame point p is M * p + o (texels). Quads larger than
    // the frame are used so that every pixel is compared with a straightforward bilinear
    // filter computed in double precision.
    const int tw = 13, th = 7, fw = 40, fh = 24;
    // The factors keep the values within a byte for 13 x 7 texels: red peaks at 12 * 19 + 6 * 3 =
    // 246, green stays at 50 or more and alpha at 147 or more. The channels vary differently along
    // x and y, so swapped axes do not cancel out.
    auto texel = [](int x, int y) {
        return Color4B(uint8_t(x * 19 + y * 3), uint8_t(200 - y * 25), uint8_t((x * y * 37) & 255), uint8_t(255 - x * 9));
    };
    Texture2D* tex = makeTexture(tw, th, texel);
    struct Case {
        const char* name;
        // The matrix is in texels per frame pixel: 0.37 magnifies and 2.2 minifies. A negative m00
        // runs through the texture backwards.
        double m00, m01, m10, m11, ox, oy;
    } cases[] = {
        {"unit scale, fractional offset", 1, 0, 0, 1, 3.37, -2.81},
        {"unit scale, far offset", 1, 0, 0, 1, -1234.6, 987.2},
        {"mirrored", -1, 0, 0, 1, 0.3, 0.45},
        {"magnified", 0.37, 0, 0, 0.29, 0.1, 0.2},
        {"minified", 1.7, 0, 0, 2.2, -4.4, 1.1},
        {"rotated", 0.8, -0.6, 0.6, 0.8, 5.5, -3.25},
        {"sheared", 1, 0.35, 0, 1, 0.5, 0.5},
    };
    for (Texture2D::Wrap wrap : {Texture2D::Wrap::Repeat, Texture2D::Wrap::Clamp}) {
        tex->setWrap(wrap, wrap);
        const bool repeat = wrap == Texture2D::Wrap::Repeat;
        auto fetch = [&](int x, int y) {
            if (repeat) {
                // The remainder takes the sign of x in C++, so one % is not enough: -1 % 13 is -1,
                // and adding 13 before the second % gives column 12.
                x = ((x % tw) + tw) % tw;
                y = ((y % th) + th) % th;
            } else {
                x = std::clamp(x, 0, tw - 1);
                y = std::clamp(y, 0, th - 1);
            }
            return texel(x, y);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (repeat ? " repeat" : " clamp"));
            auto map = [&](double px, double py) {
                return std::pair<double, double>(c.m00 * px + c.m01 * py + c.ox, c.m10 * px + c.m11 * py + c.oy);
            };
            // Reaches 8 pixels beyond the frame on each side, so no edge of the quad shows and
            // each pixel is a pure sample.
            QuadCommand q = frameQuad(-8, -8, fw + 8.f, fh + 8.f, tex);
            q.blend = BlendFunc{gl::ONE, gl::ZERO};  // the frame receives the filtered texel itself
            // The same corner order as in frameQuad, BL, BR, TL, TR with y down; a different order
            // would attach the coordinates to the wrong corners.
            const double corner[4][2] = {{-8, fh + 8.0}, {fw + 8.0, fh + 8.0}, {-8, -8}, {fw + 8.0, -8}};
            for (int k = 0; k < 4; ++k) {
                const auto [u, v] = map(corner[k][0], corner[k][1]);
                // map() yields texels, so they are divided by the texture size. The four corners
                // come from one affine map, so interpolating between them reproduces that map at
                // each pixel.
                q.uv[k] = Vec2(float(u / tw), float(v / th));
            }
            Renderer r;
            const Frame f = render(r, fw, fh, Color4B(0, 0, 0, 0), {q});
            int worst = 0;
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) {
                    auto [u, v] = map(x + 0.5, y + 0.5);
                    // Texel centres lie at half coordinates, so this makes whole numbers mean
                    // centres. With unit scale and offset 3.37, pixel 0 gives 0.5 + 3.37 - 0.5 =
                    // 3.37: texels 3 and 4 mixed with weights 0.63 and 0.37.
                    u -= 0.5;
                    v -= 0.5;
                    // floor, not a plain cast, because coordinates go negative: -0.2 must give
                    // texel -1 with weight 0.8, where truncation would give texel 0 and a negative
                    // weight.
                    const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
                    const double fx = u - x0, fy = v - y0;
                    const Color4B t00 = fetch(x0, y0), t10 = fetch(x0 + 1, y0), t01 = fetch(x0, y0 + 1),
                                  t11 = fetch(x0 + 1, y0 + 1);
                    // Blends along x in both rows, then between the rows along y. Minified cases
                    // use the same four texels, so no averaging over a larger area is expected.
                    auto mix = [&](uint8_t a, uint8_t b, uint8_t cc, uint8_t d) {
                        return (a * (1 - fx) + b * fx) * (1 - fy) + (cc * (1 - fx) + d * fx) * fy;
                    };
                    const double ref[4] = {mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g),
                                           mix(t00.b, t10.b, t01.b, t11.b), mix(t00.a, t10.a, t01.a, t11.a)};
                    const Color4B got = f.pixel(x, y);
                    const int g[4] = {got.r, got.g, got.b, got.a};
                    // Keeps the largest error of any pixel and channel, so a wrong mapping gives
                    // one failure under its case name instead of thousands.
                    for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, int(std::lround(std::fabs(g[ch] - ref[ch]))));
                }
            EXPECT_LE(worst, 3);
        }
    }
    tex->release();
}

TEST_F(RendererTest, MinificationUsesTheMinFilterAndMagnificationTheMagFilter) {
    // Alternating black and white columns.
    Texture2D* tex = makeTexture(8, 1, [](int x, int) { return x % 2 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); });
    // The first argument is the filter for minification, the second the one for magnification.
    tex->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Linear);
    Renderer r;
    // Minified (8 texels onto 3 pixels): nearest, so only pure black or white.
    Frame f = render(r, 3, 1, Color4B(9, 9, 9, 255), {frameQuad(0, 0, 3, 1, tex)});
    // Each pixel spans 2.67 texels. The middle one is centred on the border between columns 3 and
    // 4, so either colour is accepted there; linear filtering would make it mid-grey and fail.
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(f.pixel(x, 0).r == 0 || f.pixel(x, 0).r == 255) << x;
    // Magnified: linear, so grey between the columns.
    f = render(r, 32, 1, Color4B(9, 9, 9, 255), {frameQuad(0, 0, 32, 1, tex)});
    int grey = 0;
    // Four pixels per texel give blend weights of 0.125, 0.375, 0.625 and 0.875, that is 32 to
    // 223, so the 28 pixels between the outermost texel centres are grey. Nearest filtering would
    // give none.
    for (int x = 0; x < 32; ++x) grey += f.pixel(x, 0).r > 20 && f.pixel(x, 0).r < 235;
    EXPECT_GT(grey, 8);
    tex->setFilter(Texture2D::Filter::Linear, Texture2D::Filter::Nearest);
    f = render(r, 32, 1, Color4B(9, 9, 9, 255), {frameQuad(0, 0, 32, 1, tex)});
    // With the filters swapped, the same magnified quad shows hard blocks of 4 pixels, and odd
    // columns are white.
    for (int x = 0; x < 32; ++x) EXPECT_EQ(f.pixel(x, 0).r, (x / 4) % 2 ? 255 : 0) << x;
    tex->release();
}
