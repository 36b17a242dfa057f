#include "engine/SoftRasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/RasterKernels.h"
#include "engine/Texture2D.h"

namespace engine {

static_assert(Texture2D::kClearBlock == 1 << raster::kClearBlockShift, "clear blocks of the texture and the kernels");

using namespace raster;

namespace {

constexpr int kFix = 16;  // texture coordinates in 16.16 fixed point
constexpr int64_t kOne = int64_t(1) << kFix;
constexpr int kChunk = 256;  // pixels fetched and blended per step

using RowInfo = Texture2D::RowInfo;

inline uint32_t packColor(const Color4B& c) {
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

// --- texel fetch -----------------------------------------------------------------------

struct TexView {
    const Texture2D* texture = nullptr;
    const uint8_t* pixels = nullptr;
    const RowInfo* rows = nullptr;
    int w = 0, h = 0;
    size_t stride = 0;  // bytes per row
};

template <bool Repeat>
inline int wrapIndex(int64_t i, int size) {
    if (Repeat) return int(i);  // coordinates are kept inside [0, size)
    return int(std::clamp<int64_t>(i, 0, size - 1));
}

template <bool Repeat>
inline int nextIndex(int i, int size) {
    if (Repeat) return i + 1 == size ? 0 : i + 1;
    return i + 1 < size ? i + 1 : size - 1;
}

template <bool Repeat>
inline void step(int64_t& c, int64_t d, int64_t period) {
    c += d;
    if (Repeat && c >= period) c -= period;  // d is reduced to [0, period)
}

// The texture coordinate state of one span.
struct SpanCoords {
    int64_t u = 0, v = 0;    // 16.16 texel coordinates of the first pixel
    int64_t du = 0, dv = 0;  // per pixel to the right
};

// The texel columns of an unrotated span: for pixel i, the texel pair (x0, x1) and the
// fraction between them, exactly as stepping u pixel by pixel gives them. A table is kept
// while the next rows start at the same u (the common case: a rectangle's rows).
template <bool RS>
const SoftRasteriser::Scratch& columns(SoftRasteriser::Scratch& s, const TexView& t, const SpanCoords& c, int n) {
    if (s.length >= n && s.u == c.u && s.du == c.du && s.texWidth == t.w && s.repeat == RS) return s;
    const int64_t pw = int64_t(t.w) << kFix;
    int64_t u = c.u;
    for (int i = 0; i < n; ++i) {
        const int64_t xi = u >> kFix;
        const int x0 = wrapIndex<RS>(xi, t.w);
        const int x1 = RS ? nextIndex<true>(x0, t.w) : wrapIndex<false>(xi + 1, t.w);
        s.off0[size_t(i)] = uint32_t(x0) * 4;
        s.off1[size_t(i)] = uint32_t(x1) * 4;
        s.frac[size_t(i)] = uint16_t((u >> (kFix - 8)) & 0xFF);
        step<RS>(u, c.du, pw);
    }
    for (int g = 0; g * 4 < n; ++g) {
        uint32_t lo = UINT32_MAX, hi = 0;
        bool paired = true;
        for (int i = g * 4; i < std::min(n, g * 4 + 4); ++i) {
            lo = std::min({lo, s.off0[size_t(i)] / 4, s.off1[size_t(i)] / 4});
            hi = std::max({hi, s.off0[size_t(i)] / 4, s.off1[size_t(i)] / 4});
            paired = paired && s.off1[size_t(i)] == s.off0[size_t(i)] + 4;
        }
        s.groups[size_t(g) * 2] = lo | (paired ? kPairedGroup : 0);
        s.groups[size_t(g) * 2 + 1] = hi;
    }
    s.u = c.u;
    s.du = c.du;
    s.texWidth = t.w;
    s.repeat = RS;
    s.length = n;
    return s;
}

// Samplers fill a run of source pixels (one per frame pixel of the span, left to right).
// Each keeps the texture coordinates of its next pixel. rowFlags() tells what the texel
// rows of an unrotated span are (RowInfo flags common to every row it reads; 0 when the
// span crosses rows).

// Nearest texel; `Aligned` means v does not change along the span.
template <bool RS, bool RT, bool Aligned>
struct NearestSampler {
    const TexView& t;
    SpanCoords c;
    int64_t pw, ph;
    const uint8_t* row = nullptr;
    const RowInfo* info = nullptr;
    const SoftRasteriser::Scratch* table = nullptr;
    int col = 0;
    void setSkipClear(bool) {}
    NearestSampler(const TexView& tv, const SpanCoords& sc, uint32_t, SoftRasteriser::Scratch& s, int n)
        : t(tv), c(sc), pw(int64_t(tv.w) << kFix), ph(int64_t(tv.h) << kFix) {
        if (Aligned) {
            const int y = wrapIndex<RT>(c.v >> kFix, t.h);
            row = t.pixels + size_t(y) * t.stride;
            info = t.rows + y;
            if (c.du != kOne && !(info->flags & RowInfo::kUniform)) table = &columns<RS>(s, t, c, n);
        }
    }
    uint8_t rowFlags() const { return Aligned ? info->flags : 0; }
    void fetch(uint32_t* out, int n) {
        if (Aligned && (info->flags & RowInfo::kUniform)) {
            std::fill(out, out + n, info->color);
            return;
        }
        if (Aligned && table) {
            const uint32_t* o = table->off0.data() + col;
            for (int i = 0; i < n; ++i) out[i] = load32(row + o[i]);
            col += n;
            return;
        }
        if (Aligned && c.du == kOne) {
            // One texel per pixel: copy runs of the texture row between wraps.
            int i = 0;
            while (i < n) {
                const int64_t xi = c.u >> kFix;
                if (xi >= 0 && xi < t.w) {
                    const int run = int(std::min<int64_t>(n - i, t.w - xi));
                    std::memcpy(out + i, row + size_t(xi) * 4, size_t(run) * 4);
                    i += run;
                    c.u += int64_t(run) << kFix;
                    if (RS && c.u >= pw) c.u -= pw;
                } else {
                    out[i++] = load32(row + size_t(wrapIndex<RS>(xi, t.w)) * 4);
                    step<RS>(c.u, c.du, pw);
                }
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            const int x = wrapIndex<RS>(c.u >> kFix, t.w);
            const uint8_t* r = Aligned ? row : t.pixels + size_t(wrapIndex<RT>(c.v >> kFix, t.h)) * t.stride;
            out[i] = load32(r + size_t(x) * 4);
            step<RS>(c.u, c.du, pw);
            if (!Aligned) step<RT>(c.v, c.dv, ph);
        }
    }
};

// Bilinear filter; coordinates already shifted by half a texel.
template <bool RS, bool RT, bool Aligned>
struct LinearSampler {
    const TexView& t;
    SpanCoords c;
    int64_t pw, ph;
    const uint8_t* row0 = nullptr;
    const uint8_t* row1 = nullptr;
    const RowInfo* info0 = nullptr;
    const RowInfo* info1 = nullptr;
    uint32_t fy = 0;
    const SoftRasteriser::Scratch* table = nullptr;
    int col = 0;
    RowBlocks blocks;
    LinearSampler(const TexView& tv, const SpanCoords& sc, uint32_t, SoftRasteriser::Scratch& s, int n)
        : t(tv), c(sc), pw(int64_t(tv.w) << kFix), ph(int64_t(tv.h) << kFix) {
        if (Aligned) {
            rows(c.v);
            const bool uniform = (info0->flags & info1->flags & RowInfo::kUniform) != 0;
            if (c.du != kOne && (!uniform || (fy != 0 && info0->color != info1->color)))
                table = &columns<RS>(s, t, c, n);
        }
    }
    inline void rows(int64_t v) {
        const int y0 = wrapIndex<RT>(v >> kFix, t.h);
        const int y1 = RT ? nextIndex<true>(y0, t.h) : wrapIndex<false>((v >> kFix) + 1, t.h);
        row0 = t.pixels + size_t(y0) * t.stride;
        row1 = t.pixels + size_t(y1) * t.stride;
        info0 = t.rows + y0;
        info1 = t.rows + y1;
        blocks.clear0 = t.texture->clearBlocks(y0);
        blocks.clear1 = t.texture->clearBlocks(y1);
        blocks.flat0 = t.texture->flatBlocks(y0);
        blocks.flat1 = t.texture->flatBlocks(y1);
        fy = uint32_t((v >> (kFix - 8)) & 0xFF);
    }
    uint8_t rowFlags() const { return Aligned ? uint8_t(info0->flags & info1->flags) : 0; }
    void setSkipClear(bool on) { blocks.skipClear = on; }
    // One pixel with wrapped or clamped texel indices.
    inline uint32_t edgePixel() {
        if (!Aligned) rows(c.v);
        const int64_t xi = c.u >> kFix;
        const int x0 = wrapIndex<RS>(xi, t.w);
        const int x1 = RS ? nextIndex<true>(x0, t.w) : wrapIndex<false>(xi + 1, t.w);
        const uint32_t fx = uint32_t((c.u >> (kFix - 8)) & 0xFF);
        const uint32_t px = bilerp(load32(row0 + size_t(x0) * 4), load32(row0 + size_t(x1) * 4),
                                   load32(row1 + size_t(x0) * 4), load32(row1 + size_t(x1) * 4), fx, fy);
        step<RS>(c.u, c.du, pw);
        if (!Aligned) step<RT>(c.v, c.dv, ph);
        return px;
    }
    void fetch(uint32_t* out, int n) {
        if (Aligned && (info0->flags & info1->flags & RowInfo::kUniform)) {
            if (table) {
                bilerpUniformRows(out, info0->color, info1->color, table->frac.data() + col, fy, n);
                col += n;
            } else {
                // One colour (or fy = 0), or one texel per pixel: the same fraction everywhere.
                const uint16_t fx = uint16_t((c.u >> (kFix - 8)) & 0xFF);
                bilerpUniformRows(out, info0->color, info1->color, &fx, fy, 1);
                std::fill(out + 1, out + n, out[0]);
            }
            return;
        }
        if (Aligned && table) {
            bilerpColumns(out, row0, row1, table->off0.data() + col, table->off1.data() + col,
                          table->frac.data() + col, fy, n, table->groups.data() + col / 2, &blocks);
            col += n;
            return;
        }
        if (Aligned && c.du == kOne) {
            fetchUnitStep(out, n);
            return;
        }
        const uint64_t lastX = uint64_t(t.w - 1), lastY = uint64_t(t.h - 1);
        for (int i = 0; i < n; ++i) {
            const int64_t xi = c.u >> kFix, yi = c.v >> kFix;
            // Inside the texture with both neighbours: no wrapping or clamping needed.
            if (uint64_t(xi) < lastX && (Aligned || uint64_t(yi) < lastY)) {
                const uint8_t* p0;
                const uint8_t* p1;
                uint32_t wy;
                if (Aligned) {
                    p0 = row0 + size_t(xi) * 4;
                    p1 = row1 + size_t(xi) * 4;
                    wy = fy;
                } else {
                    p0 = t.pixels + size_t(yi) * t.stride + size_t(xi) * 4;
                    p1 = p0 + t.stride;
                    wy = uint32_t((c.v >> (kFix - 8)) & 0xFF);
                }
                out[i] = bilerpPair(p0, p1, uint32_t((c.u >> (kFix - 8)) & 0xFF), wy);
                step<RS>(c.u, c.du, pw);
                if (!Aligned) step<RT>(c.v, c.dv, ph);
            } else {
                out[i] = edgePixel();
            }
        }
    }
    // One texel per pixel along an axis-aligned span: constant weights, consecutive texels.
    void fetchUnitStep(uint32_t* out, int n) {
        const uint32_t fx = uint32_t((c.u >> (kFix - 8)) & 0xFF);
        uint32_t w00, w10, w01, w11;
        weights(fx, fy, w00, w10, w01, w11);
        int i = 0;
        while (i < n) {
            const int64_t xi = c.u >> kFix;
            if (xi >= 0 && xi < t.w - 1) {
                const int run = int(std::min<int64_t>(n - i, t.w - 1 - xi));
                bilerpRun(out + i, row0 + size_t(xi) * 4, row1 + size_t(xi) * 4, run, w00, w10, w01, w11);
                i += run;
                c.u += int64_t(run) << kFix;
                if (RS && c.u >= pw) c.u -= pw;
            } else {
                out[i++] = edgePixel();
            }
        }
    }
};

// Untextured quads: the quad colour everywhere.
struct FlatSampler {
    uint32_t color;
    void setSkipClear(bool) {}
    FlatSampler(const TexView&, const SpanCoords&, uint32_t c, SoftRasteriser::Scratch&, int) : color(c) {}
    uint8_t rowFlags() const { return 0; }
    void fetch(uint32_t* out, int n) { std::fill(out, out + n, color); }
};

// --- polygons --------------------------------------------------------------------------

// A convex polygon (3 or 4 vertices, frame pixels) with the affine map from frame pixels
// to texel coordinates.
struct Poly {
    Vec2 v[4];
    int n = 0;
    // Edges as half-planes A*x + B*y + C >= 0 (inside).
    double A[4], B[4], C[4];
    double minY = 0, maxY = 0;
    // texel = t0 + dx * x + dy * y
    double u0 = 0, dudx = 0, dudy = 0;
    double v0 = 0, dvdx = 0, dvdy = 0;
};

// Sets up edges and the texel map from three of the vertices (p[0..2] with their texel
// coordinates); false when the polygon has no area.
bool setupPoly(Poly& poly, const Vec2* tex) {
    double area = 0;
    for (int i = 0; i < poly.n; ++i) {
        const Vec2& a = poly.v[i];
        const Vec2& b = poly.v[(i + 1) % poly.n];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (!(std::fabs(area) > 1e-9)) return false;
    const double orient = area > 0 ? 1.0 : -1.0;
    poly.minY = poly.maxY = poly.v[0].y;
    for (int i = 0; i < poly.n; ++i) {
        const Vec2& a = poly.v[i];
        const Vec2& b = poly.v[(i + 1) % poly.n];
        poly.A[i] = -(double(b.y) - a.y) * orient;
        poly.B[i] = (double(b.x) - a.x) * orient;
        poly.C[i] = -(poly.A[i] * a.x + poly.B[i] * a.y);
        poly.minY = std::min<double>(poly.minY, a.y);
        poly.maxY = std::max<double>(poly.maxY, a.y);
    }
    const double e1x = double(poly.v[1].x) - poly.v[0].x, e1y = double(poly.v[1].y) - poly.v[0].y;
    const double e2x = double(poly.v[2].x) - poly.v[0].x, e2y = double(poly.v[2].y) - poly.v[0].y;
    const double det = e1x * e2y - e1y * e2x;
    if (!(std::fabs(det) > 1e-12)) return false;
    const double du1 = double(tex[1].x) - tex[0].x, du2 = double(tex[2].x) - tex[0].x;
    const double dv1 = double(tex[1].y) - tex[0].y, dv2 = double(tex[2].y) - tex[0].y;
    poly.dudx = (e2y * du1 - e1y * du2) / det;
    poly.dudy = (e1x * du2 - e2x * du1) / det;
    poly.dvdx = (e2y * dv1 - e1y * dv2) / det;
    poly.dvdy = (e1x * dv2 - e2x * dv1) / det;
    poly.u0 = tex[0].x - poly.dudx * poly.v[0].x - poly.dudy * poly.v[0].y;
    poly.v0 = tex[0].y - poly.dvdx * poly.v[0].x - poly.dvdy * poly.v[0].y;
    return true;
}

// Pixel columns [x0, x1) of row y whose centres lie inside the polygon. Left and top
// edges are inclusive, right and bottom edges exclusive, so quads sharing an edge never
// draw a pixel twice.
inline bool rowSpan(const Poly& poly, double yc, int width, int& x0, int& x1) {
    double lo = -1.0, hi = double(width) + 1.0;
    for (int i = 0; i < poly.n; ++i) {
        const double A = poly.A[i], rest = poly.B[i] * yc + poly.C[i];
        if (A > 0) {
            lo = std::max(lo, -rest / A);
        } else if (A < 0) {
            hi = std::min(hi, -rest / A);
        } else if (poly.B[i] > 0 ? rest < 0 : rest <= 0) {
            return false;
        }
    }
    if (!(lo < hi)) return false;
    // centre x + 0.5 >= lo  and  x + 0.5 < hi
    x0 = std::max(0, int(std::ceil(lo - 0.5)));
    x1 = std::min(width, int(std::ceil(hi - 0.5)));
    // A centre exactly on a right edge is outside.
    return x0 < x1;
}

// Texel coordinates are bounded so that a whole span of steps cannot overflow.
inline int64_t toFix(double t) { return int64_t(std::llround(std::clamp(t, -1e9, 1e9) * double(kOne))); }

template <bool Repeat>
inline int64_t wrapFix(int64_t c, int size) {
    if (!Repeat) return c;
    const int64_t period = int64_t(size) << kFix;
    c %= period;
    return c < 0 ? c + period : c;
}

struct DrawSetup {
    TexView tex;
    PixelParams params;
    bool linear = false;
};

template <class Sampler, bool RS, bool RT, Mod M, Blend B>
void drawPoly(Frame& frame, const Poly& poly, const DrawSetup& s, int bandY0, int bandY1,
              SoftRasteriser::Scratch& scratch) {
    const int y0 = std::max(bandY0, int(std::floor(std::clamp(poly.minY - 0.5, 0.0, double(frame.height)))));
    const int y1 = std::min(bandY1, int(std::ceil(std::clamp(poly.maxY + 0.5, 0.0, double(frame.height)))));
    const double half = s.linear ? 0.5 : 0.0;
    const int64_t du = wrapFix<RS>(toFix(poly.dudx), s.tex.w);
    const int64_t dv = wrapFix<RT>(toFix(poly.dvdx), s.tex.h);
    uint8_t* base = frame.rgba.data();
    const size_t stride = size_t(frame.width) * 4;
    // Transparent texels leave the frame as it is with these blends; opaque ones replace it.
    constexpr bool kSkipClear = B == Blend::Alpha || B == Blend::Add;
    const bool keepsAlpha = s.params.ca == 256;
    alignas(16) uint32_t run[kChunk];
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        int x0, x1;
        if (!rowSpan(poly, yc, frame.width, x0, x1)) continue;
        const double xc = x0 + 0.5;
        SpanCoords c;
        c.u = wrapFix<RS>(toFix(poly.u0 + poly.dudx * xc + poly.dudy * yc - half), s.tex.w);
        c.v = wrapFix<RT>(toFix(poly.v0 + poly.dvdx * xc + poly.dvdy * yc - half), s.tex.h);
        c.du = du;
        c.dv = dv;
        Sampler sampler(s.tex, c, s.params.color, scratch, x1 - x0);
        sampler.setSkipClear(kSkipClear);
        const uint8_t flags = sampler.rowFlags();
        if (kSkipClear && (flags & RowInfo::kClear)) continue;
        const bool copy = B == Blend::Copy || (B == Blend::Alpha && keepsAlpha && (flags & RowInfo::kOpaque));
        uint8_t* dst = base + size_t(y) * stride + size_t(x0) * 4;
        if (copy && M == Mod::None) {
            // The filtered texels are the frame's pixels: fetch them straight into the row.
            sampler.fetch(reinterpret_cast<uint32_t*>(dst), x1 - x0);
            continue;
        }
        for (int x = x0; x < x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x);
            sampler.fetch(run, n);
            if (copy)
                blendRun<M, Blend::Copy>(dst + size_t(x - x0) * 4, run, n, s.params);
            else
                blendRun<M, B>(dst + size_t(x - x0) * 4, run, n, s.params);
        }
    }
}

using DrawFn = void (*)(Frame&, const Poly&, const DrawSetup&, int, int, SoftRasteriser::Scratch&);

template <bool RS, bool RT, Mod M, Blend B>
DrawFn pickSampler(int kind) {
    switch (kind) {
        case 0: return &drawPoly<NearestSampler<RS, RT, false>, RS, RT, M, B>;
        case 1: return &drawPoly<NearestSampler<RS, RT, true>, RS, RT, M, B>;
        case 2: return &drawPoly<LinearSampler<RS, RT, false>, RS, RT, M, B>;
        case 3: return &drawPoly<LinearSampler<RS, RT, true>, RS, RT, M, B>;
        default: return &drawPoly<FlatSampler, false, false, M, B>;
    }
}

template <Mod M, Blend B>
DrawFn pickWrap(int kind, bool rs, bool rt) {
    if (rs) return rt ? pickSampler<true, true, M, B>(kind) : pickSampler<true, false, M, B>(kind);
    return rt ? pickSampler<false, true, M, B>(kind) : pickSampler<false, false, M, B>(kind);
}

template <Mod M>
DrawFn pickBlend(int kind, bool rs, bool rt, Blend b) {
    switch (b) {
        case Blend::Copy: return pickWrap<M, Blend::Copy>(kind, rs, rt);
        case Blend::Alpha: return pickWrap<M, Blend::Alpha>(kind, rs, rt);
        case Blend::Add: return pickWrap<M, Blend::Add>(kind, rs, rt);
        default: return pickWrap<M, Blend::General>(kind, rs, rt);
    }
}

bool knownFactor(uint32_t f) {
    return f == gl::ZERO || f == gl::ONE || (f >= gl::SRC_COLOR && f <= gl::ONE_MINUS_DST_COLOR);
}

inline bool near(double a, double b, double eps) { return std::fabs(a - b) <= eps; }

inline double fracOf(double t) { return t - std::floor(t); }

}  // namespace

// A prepared quad: up to two polygons with their pixel loops, and the rows it covers.
struct SoftRasteriser::Item {
    Poly polys[2];
    DrawFn fn[2] = {nullptr, nullptr};
    DrawSetup setup[2];
    int count = 0;
    int y0 = 0, y1 = 0;
    bool coversFrame = false;  // writes every pixel of the frame, whatever is beneath
};

void SoftRasteriser::Scratch::reserve(int width) {
    const size_t n = size_t(std::max(width, 0));
    if (off0.size() >= n) return;
    off0.resize(n);
    off1.resize(n);
    frac.resize(n);
    groups.resize((n + 3) / 4 * 2);
    length = 0;
}

SoftRasteriser::SoftRasteriser() = default;
SoftRasteriser::~SoftRasteriser() = default;

void SoftRasteriser::setVectorPaths(bool on) { gVectorPaths = on; }
bool SoftRasteriser::vectorPaths() { return raster::vectorPaths(); }

namespace {

// Fills `item` for one command; false when nothing of it is drawn.
bool prepareItem(SoftRasteriser::Item& item, const QuadCommand& cmd, const AffineTransform& designToFrame, int width,
                 int height) {
    const Texture2D* tex = cmd.texture;
    if (tex && (tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0)) tex = nullptr;

    BlendFunc bf = cmd.blend;
    if (!knownFactor(bf.src) || !knownFactor(bf.dst)) bf = BlendFunc::alphaNonPremultiplied();
    const bool opaqueSource = (!tex || tex->isOpaque()) && cmd.color.a == 255;
    Blend blend = Blend::General;
    if (bf.src == gl::ONE && bf.dst == gl::ZERO) {
        blend = Blend::Copy;
    } else if (bf.src == gl::SRC_ALPHA && bf.dst == gl::ONE_MINUS_SRC_ALPHA) {
        if (cmd.color.a == 0) return false;
        blend = opaqueSource ? Blend::Copy : Blend::Alpha;
    } else if (bf.src == gl::SRC_ALPHA && bf.dst == gl::ONE) {
        if (cmd.color.a == 0) return false;
        blend = Blend::Add;
    } else if (bf.src == gl::ONE && bf.dst == gl::ONE_MINUS_SRC_ALPHA && opaqueSource) {
        blend = Blend::Copy;
    } else if (bf.src == gl::ZERO && bf.dst == gl::ONE) {
        return false;  // leaves the frame as it is
    }

    DrawSetup setup;
    setup.params.color = packColor(cmd.color);
    setup.params.cr = cmd.color.r + 1u;
    setup.params.cg = cmd.color.g + 1u;
    setup.params.cb = cmd.color.b + 1u;
    setup.params.ca = cmd.color.a + 1u;
    setup.params.srcFactor = bf.src;
    setup.params.dstFactor = bf.dst;
    const Mod mod = (!tex || setup.params.color == 0xFFFFFFFFu) ? Mod::None : Mod::Tint;

    const float tw = tex ? float(tex->getPixelsWide()) : 1.f;
    const float th = tex ? float(tex->getPixelsHigh()) : 1.f;
    Vec2 p[4], t[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = designToFrame.apply(cmd.pos[i]);
        t[i] = Vec2(cmd.uv[i].x * tw, cmd.uv[i].y * th);
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || !std::isfinite(t[i].x) || !std::isfinite(t[i].y))
            return false;
    }
    // Whole quad outside the frame?
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    if (maxX <= 0.f || maxY <= 0.f || minX >= float(width) || minY >= float(height)) return false;

    if (tex) {
        setup.tex.texture = tex;
        setup.tex.pixels = tex->getPixels().data();
        setup.tex.rows = tex->getRowInfo().data();
        setup.tex.w = tex->getPixelsWide();
        setup.tex.h = tex->getPixelsHigh();
        setup.tex.stride = size_t(setup.tex.w) * 4;
    }
    const bool rs = tex && tex->getWrapS() == Texture2D::Wrap::Repeat;
    const bool rt = tex && tex->getWrapT() == Texture2D::Wrap::Repeat;

    // A parallelogram whose texture coordinates are affine too is drawn as one polygon
    // (corner order BL, BR, TR, TL); anything else as the two triangles BL-BR-TL, BR-TR-TL.
    const double eps = 1e-3;
    const bool parallelogram = near(p[3].x, p[1].x + p[2].x - p[0].x, eps) &&
                               near(p[3].y, p[1].y + p[2].y - p[0].y, eps) &&
                               near(t[3].x, t[1].x + t[2].x - t[0].x, eps) &&
                               near(t[3].y, t[1].y + t[2].y - t[0].y, eps);
    item.count = 0;
    if (parallelogram) {
        Poly& q = item.polys[item.count];
        q.n = 4;
        q.v[0] = p[0]; q.v[1] = p[1]; q.v[2] = p[3]; q.v[3] = p[2];
        const Vec2 tq[3] = {t[0], t[1], t[3]};
        if (setupPoly(q, tq)) ++item.count;
    } else {
        const int tri[2][3] = {{0, 1, 2}, {1, 3, 2}};
        for (const auto& k : tri) {
            Poly& q = item.polys[item.count];
            q.n = 3;
            Vec2 tq[3];
            for (int j = 0; j < 3; ++j) {
                q.v[j] = p[k[j]];
                tq[j] = t[k[j]];
            }
            if (setupPoly(q, tq)) ++item.count;
        }
    }

    for (int i = 0; i < item.count; ++i) {
        item.setup[i] = setup;
        const Poly& q = item.polys[i];
        int kind = 4;  // flat
        if (tex) {
            const double aeps = 1e-7;
            const bool aligned = std::fabs(q.dvdx) < aeps && std::fabs(q.dudy) < aeps;
            bool linear = tex->getMagFilter() == Texture2D::Filter::Linear;
            // Minification picks the min filter.
            const double scale = std::fabs(q.dudx * q.dvdy - q.dudy * q.dvdx);
            if (scale > 1.0 + 1e-6) linear = tex->getMinFilter() == Texture2D::Filter::Linear;
            // One texel per pixel on texel centres: bilinear gives exactly the nearest texel.
            if (linear && aligned && near(std::fabs(q.dudx), 1.0, 1e-6) && near(std::fabs(q.dvdy), 1.0, 1e-6)) {
                const double fu = fracOf(q.u0 + q.dudx * 0.5 - 0.5), fv = fracOf(q.v0 + q.dvdy * 0.5 - 0.5);
                if ((fu < 1e-4 || fu > 1 - 1e-4) && (fv < 1e-4 || fv > 1 - 1e-4)) linear = false;
            }
            item.setup[i].linear = linear;
            kind = (linear ? 2 : 0) + (aligned ? 1 : 0);
        }
        item.fn[i] = mod == Mod::None ? pickBlend<Mod::None>(kind, rs, rt, blend)
                                      : pickBlend<Mod::Tint>(kind, rs, rt, blend);
    }
    // An upright rectangle over the whole frame that replaces what is beneath.
    item.coversFrame = parallelogram && item.count == 1 && blend == Blend::Copy && p[0].y == p[1].y &&
                       p[2].y == p[3].y && p[0].x == p[2].x && p[1].x == p[3].x && minX <= 0.f &&
                       maxX >= float(width) && minY <= 0.f && maxY >= float(height);
    item.y0 = std::max(0, int(std::floor(double(minY) - 1.0)));
    item.y1 = std::min(height, int(std::ceil(double(maxY) + 1.0)));
    return item.count > 0;
}

}  // namespace

void SoftRasteriser::prepare(const std::vector<QuadCommand>& commands, const std::vector<uint32_t>& order,
                             const AffineTransform& designToFrame, int width, int height) {
    if (items_.size() < order.size()) items_.resize(order.size());
    count_ = 0;
    first_ = 0;
    if (width <= 0 || height <= 0) return;
    for (uint32_t i : order)
        if (prepareItem(items_[count_], commands[i], designToFrame, width, height)) {
            if (items_[count_].coversFrame) first_ = count_;
            ++count_;
        }
}

void SoftRasteriser::drawBand(Frame& frame, int y0, int y1, const Color4B& clear, Scratch& scratch) const {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, frame.height);
    if (y0 >= y1) return;
    // Nothing under the last quad that covers the whole frame is seen.
    if (count_ == 0 || !items_[first_].coversFrame) frame.clearRows(clear, y0, y1);
    scratch.reserve(frame.width);
    for (size_t k = first_; k < count_; ++k) {
        const Item& item = items_[k];
        if (item.y1 <= y0 || item.y0 >= y1) continue;
        for (int i = 0; i < item.count; ++i) item.fn[i](frame, item.polys[i], item.setup[i], y0, y1, scratch);
    }
}

}  // namespace engine
