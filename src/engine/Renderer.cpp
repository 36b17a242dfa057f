#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ImageIO.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"

#if defined(__SSE2__) && !defined(EGG_RENDER_NO_SIMD)
#include <emmintrin.h>
#define EGG_RENDER_SSE2 1
#else
#define EGG_RENDER_SSE2 0
#endif
// 256-bit versions of the widest loops, chosen at run time on processors that have AVX2.
#if EGG_RENDER_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define EGG_RENDER_AVX2 1
#define EGG_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define EGG_RENDER_AVX2 0
#endif

namespace engine {

// ---------------------------------------------------------------------------------------
// Frame

void Frame::resize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    rgba.resize(size_t(width) * size_t(height) * 4);
}

void Frame::clear(const Color4B& c) {
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    uint32_t v;
    std::memcpy(&v, px, 4);
    uint8_t* p = rgba.data();
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 4, &v, 4);
}

Color4B Frame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool Frame::savePNG(const std::string& path) const {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    return ImageIO::savePNG(path, width, height, rgba.data());
}

// ---------------------------------------------------------------------------------------
// Rasteriser
//
// Pixels are 32-bit words holding R, G, B, A in memory order (R in the low byte on the
// little-endian targets we build for). Channel pairs are processed two at a time in one
// 32-bit register ("rb" = R and B lanes, "ga" = G and A lanes, 16 bits per lane).

namespace {

constexpr uint32_t kLanes = 0x00FF00FFu;
constexpr int kFix = 16;  // texture coordinates in 16.16 fixed point
constexpr int64_t kOne = int64_t(1) << kFix;
constexpr int kChunk = 256;  // pixels fetched and blended per step

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

inline uint32_t packColor(const Color4B& c) {
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

// round(x / 255) for 0 <= x <= 255 * 255 * 2.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// --- texel fetch -----------------------------------------------------------------------

struct TexView {
    const uint8_t* pixels = nullptr;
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

inline void weights(uint32_t fx, uint32_t fy, uint32_t& w00, uint32_t& w10, uint32_t& w01, uint32_t& w11) {
    const uint32_t wx1 = fx, wx0 = 256 - fx, wy1 = fy, wy0 = 256 - fy;
    w00 = (wx0 * wy0) >> 8;
    w10 = (wx1 * wy0) >> 8;
    w01 = (wx0 * wy1) >> 8;
    w11 = 256 - w00 - w10 - w01;
}

inline uint32_t bilerpW(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t w00, uint32_t w10,
                        uint32_t w01, uint32_t w11) {
    const uint32_t rb = (t00 & kLanes) * w00 + (t10 & kLanes) * w10 + (t01 & kLanes) * w01 + (t11 & kLanes) * w11;
    const uint32_t ga = ((t00 >> 8) & kLanes) * w00 + ((t10 >> 8) & kLanes) * w10 + ((t01 >> 8) & kLanes) * w01 +
                        ((t11 >> 8) & kLanes) * w11;
    return ((rb >> 8) & kLanes) | (ga & ~kLanes);
}

// Weights in 1/256: fx, fy are the fractions of the sample position between texel centres.
inline uint32_t bilerp(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    uint32_t w00, w10, w01, w11;
    weights(fx, fy, w00, w10, w01, w11);
    return bilerpW(t00, t10, t01, t11, w00, w10, w01, w11);
}

// The texture coordinate state of one span.
struct SpanCoords {
    int64_t u = 0, v = 0;    // 16.16 texel coordinates of the first pixel
    int64_t du = 0, dv = 0;  // per pixel to the right
};

// Samplers fill a run of source pixels (one per frame pixel of the span, left to right).
// Each keeps the texture coordinates of its next pixel.

// Nearest texel; `Aligned` means v does not change along the span.
template <bool RS, bool RT, bool Aligned>
struct NearestSampler {
    const TexView& t;
    SpanCoords c;
    int64_t pw, ph;
    const uint8_t* row = nullptr;
    NearestSampler(const TexView& tv, const SpanCoords& sc, uint32_t)
        : t(tv), c(sc), pw(int64_t(tv.w) << kFix), ph(int64_t(tv.h) << kFix) {
        if (Aligned) row = t.pixels + size_t(wrapIndex<RT>(c.v >> kFix, t.h)) * t.stride;
    }
    void fetch(uint32_t* out, int n) {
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

#if EGG_RENDER_AVX2
inline bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// bilerpRun() eight pixels at a time; returns how many pixels it did.
EGG_TARGET_AVX2 int bilerpRunAvx2(uint32_t* out, const uint8_t* r0, const uint8_t* r1, int n, uint32_t w00,
                                  uint32_t w10, uint32_t w01, uint32_t w11) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k00 = _mm256_set1_epi16(short(w00)), k10 = _mm256_set1_epi16(short(w10));
    const __m256i k01 = _mm256_set1_epi16(short(w01)), k11 = _mm256_set1_epi16(short(w11));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint8_t* p0 = r0 + size_t(i) * 4;
        const uint8_t* p1 = r1 + size_t(i) * 4;
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0 + 4));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1 + 4));
        __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(a0, zero), k00);
        lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(a1, zero), k10));
        lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(b0, zero), k01));
        lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(b1, zero), k11));
        __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(a0, zero), k00);
        hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(a1, zero), k10));
        hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(b0, zero), k01));
        hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(b1, zero), k11));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
    }
    return i;
}
#endif

#if EGG_RENDER_SSE2
// Bilinear filter with the same weights for every pixel: out[i] is the weighted sum of
// r0[i], r0[i + 1], r1[i], r1[i + 1]. Same arithmetic as bilerp(), four pixels at a time.
inline void bilerpRun(uint32_t* out, const uint8_t* r0, const uint8_t* r1, int n, uint32_t w00, uint32_t w10,
                      uint32_t w01, uint32_t w11) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k00 = _mm_set1_epi16(short(w00)), k10 = _mm_set1_epi16(short(w10));
    const __m128i k01 = _mm_set1_epi16(short(w01)), k11 = _mm_set1_epi16(short(w11));
    int i = 0;
#if EGG_RENDER_AVX2
    if (n >= 8 && hasAvx2()) i = bilerpRunAvx2(out, r0, r1, n, w00, w10, w01, w11);
#endif
    for (; i + 4 <= n; i += 4) {
        const uint8_t* p0 = r0 + size_t(i) * 4;
        const uint8_t* p1 = r1 + size_t(i) * 4;
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 4));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 4));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(a0, zero), k00);
        lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(a1, zero), k10));
        lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(b0, zero), k01));
        lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(b1, zero), k11));
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(a0, zero), k00);
        hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(a1, zero), k10));
        hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(b0, zero), k01));
        hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(b1, zero), k11));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
    for (; i < n; ++i) {
        const uint8_t* p0 = r0 + size_t(i) * 4;
        const uint8_t* p1 = r1 + size_t(i) * 4;
        out[i] = bilerpW(load32(p0), load32(p0 + 4), load32(p1), load32(p1 + 4), w00, w10, w01, w11);
    }
}
#else
inline void bilerpRun(uint32_t* out, const uint8_t* r0, const uint8_t* r1, int n, uint32_t w00, uint32_t w10,
                      uint32_t w01, uint32_t w11) {
    for (int i = 0; i < n; ++i) {
        const uint8_t* p0 = r0 + size_t(i) * 4;
        const uint8_t* p1 = r1 + size_t(i) * 4;
        out[i] = bilerpW(load32(p0), load32(p0 + 4), load32(p1), load32(p1 + 4), w00, w10, w01, w11);
    }
}
#endif

// Bilinear filter of the texel pairs at p0 (upper row) and p1 (lower row).
#if EGG_RENDER_SSE2
inline uint32_t bilerpPair(const uint8_t* p0, const uint8_t* p1, uint32_t fx, uint32_t fy) {
    uint32_t w00, w10, w01, w11;
    weights(fx, fy, w00, w10, w01, w11);
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)), zero);
    __m128i wt = _mm_cvtsi32_si128(int(w00 | w10 << 16));
    __m128i wb = _mm_cvtsi32_si128(int(w01 | w11 << 16));
    wt = _mm_unpacklo_epi16(wt, wt);
    wb = _mm_unpacklo_epi16(wb, wb);
    wt = _mm_unpacklo_epi32(wt, wt);
    wb = _mm_unpacklo_epi32(wb, wb);
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wt), _mm_mullo_epi16(bottom, wb));
    sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(sum, 8), zero)));
}
#else
inline uint32_t bilerpPair(const uint8_t* p0, const uint8_t* p1, uint32_t fx, uint32_t fy) {
    return bilerp(load32(p0), load32(p0 + 4), load32(p1), load32(p1 + 4), fx, fy);
}
#endif

// Bilinear filter; coordinates already shifted by half a texel.
template <bool RS, bool RT, bool Aligned>
struct LinearSampler {
    const TexView& t;
    SpanCoords c;
    int64_t pw, ph;
    const uint8_t* row0 = nullptr;
    const uint8_t* row1 = nullptr;
    uint32_t fy = 0;
    LinearSampler(const TexView& tv, const SpanCoords& sc, uint32_t)
        : t(tv), c(sc), pw(int64_t(tv.w) << kFix), ph(int64_t(tv.h) << kFix) {
        if (Aligned) rows(c.v);
    }
    inline void rows(int64_t v) {
        const int y0 = wrapIndex<RT>(v >> kFix, t.h);
        const int y1 = RT ? nextIndex<true>(y0, t.h) : wrapIndex<false>((v >> kFix) + 1, t.h);
        row0 = t.pixels + size_t(y0) * t.stride;
        row1 = t.pixels + size_t(y1) * t.stride;
        fy = uint32_t((v >> (kFix - 8)) & 0xFF);
    }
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
    FlatSampler(const TexView&, const SpanCoords&, uint32_t c) : color(c) {}
    void fetch(uint32_t* out, int n) { std::fill(out, out + n, color); }
};

// --- colour modulation and blending ----------------------------------------------------

enum class Mod { None, Tint };
enum class Blend { Copy, Alpha, Add, General };

struct PixelParams {
    uint32_t cr = 256, cg = 256, cb = 256, ca = 256;  // colour + 1 (so 255 keeps the value)
    uint32_t color = 0xFFFFFFFFu;
    uint32_t srcFactor = gl::SRC_ALPHA, dstFactor = gl::ONE_MINUS_SRC_ALPHA;
};

template <Mod M>
inline uint32_t modulate(uint32_t px, const PixelParams& p) {
    if (M == Mod::None) return px;
    const uint32_t r = ((px & 0xFF) * p.cr) >> 8;
    const uint32_t g = (((px >> 8) & 0xFF) * p.cg) >> 8;
    const uint32_t b = (((px >> 16) & 0xFF) * p.cb) >> 8;
    const uint32_t a = ((px >> 24) * p.ca) >> 8;
    return r | g << 8 | b << 16 | a << 24;
}

// One GL blend factor for one channel, scaled to 0..255.
inline uint32_t blendFactor(uint32_t f, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
    switch (f) {
        case gl::ZERO: return 0;
        case gl::ONE: return 255;
        case gl::SRC_COLOR: return sc;
        case gl::ONE_MINUS_SRC_COLOR: return 255 - sc;
        case gl::SRC_ALPHA: return sa;
        case gl::ONE_MINUS_SRC_ALPHA: return 255 - sa;
        case gl::DST_ALPHA: return da;
        case gl::ONE_MINUS_DST_ALPHA: return 255 - da;
        case gl::DST_COLOR: return dc;
        case gl::ONE_MINUS_DST_COLOR: return 255 - dc;
        default: return 0;
    }
}

inline uint32_t blendGeneral(uint32_t d, uint32_t s, uint32_t sf, uint32_t df) {
    const uint32_t sa = s >> 24, da = d >> 24;
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
        const uint32_t v = div255(sc * blendFactor(sf, sc, sa, dc, da) + dc * blendFactor(df, sc, sa, dc, da));
        out |= std::min<uint32_t>(v, 255) << sh;
    }
    return out;
}

template <Blend B>
inline void blendPixel(uint8_t* dst, uint32_t s, const PixelParams& p) {
    if (B == Blend::Copy) {
        store32(dst, s);
        return;
    }
    const uint32_t a = s >> 24;
    if (B == Blend::Alpha) {
        if (a == 0) return;
        if (a == 255) {
            store32(dst, s);
            return;
        }
        const uint32_t d = load32(dst);
        const uint32_t w = a + (a >> 7), iw = 256 - w;
        const uint32_t rb = (((s & kLanes) * w + (d & kLanes) * iw) >> 8) & kLanes;
        const uint32_t ga = (((s >> 8) & kLanes) * w + ((d >> 8) & kLanes) * iw) & ~kLanes;
        store32(dst, rb | ga);
        return;
    }
    if (B == Blend::Add) {
        if (a == 0) return;
        const uint32_t d = load32(dst);
        const uint32_t w = a + (a >> 7);
        uint32_t rb = (d & kLanes) + ((((s & kLanes) * w) >> 8) & kLanes);
        uint32_t ga = ((d >> 8) & kLanes) + (((((s >> 8) & kLanes) * w) >> 8) & kLanes);
        uint32_t m = rb & 0x01000100u;
        rb = (rb | (m - (m >> 8))) & kLanes;
        m = ga & 0x01000100u;
        ga = (ga | (m - (m >> 8))) & kLanes;
        store32(dst, rb | ga << 8);
        return;
    }
    store32(dst, blendGeneral(load32(dst), s, p.srcFactor, p.dstFactor));
}

#if EGG_RENDER_AVX2
// blendRun() eight pixels at a time; returns how many pixels it did.
template <Mod M, Blend B>
EGG_TARGET_AVX2 int blendRunAvx2(uint8_t* dst, const uint32_t* src, int n, const PixelParams& p) {
    const __m256i zero = _mm256_setzero_si256();
    const short r = short(p.cr), g = short(p.cg), b = short(p.cb), a = short(p.ca);
    const __m256i tint = _mm256_setr_epi16(r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a);
    const __m256i k256 = _mm256_set1_epi16(256);
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        if (M == Mod::Tint) {
            slo = _mm256_srli_epi16(_mm256_mullo_epi16(slo, tint), 8);
            shi = _mm256_srli_epi16(_mm256_mullo_epi16(shi, tint), 8);
            s = _mm256_packus_epi16(slo, shi);
        }
        uint8_t* d8 = dst + size_t(i) * 4;
        if (B == Blend::Copy) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), s);
            continue;
        }
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        if (B == Blend::Alpha && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), s);
            continue;
        }
        __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
        __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
        alo = _mm256_add_epi16(alo, _mm256_srli_epi16(alo, 7));
        ahi = _mm256_add_epi16(ahi, _mm256_srli_epi16(ahi, 7));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d8));
        if (B == Blend::Alpha) {
            const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
            const __m256i rlo = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(slo, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(k256, alo))), 8);
            const __m256i rhi = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(shi, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(k256, ahi))), 8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), _mm256_packus_epi16(rlo, rhi));
        } else {
            const __m256i tlo = _mm256_srli_epi16(_mm256_mullo_epi16(slo, alo), 8);
            const __m256i thi = _mm256_srli_epi16(_mm256_mullo_epi16(shi, ahi), 8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), _mm256_adds_epu8(d, _mm256_packus_epi16(tlo, thi)));
        }
    }
    return i;
}
#endif

// Modulates and blends a run of source pixels into the frame. The vector paths compute
// exactly what modulate() and blendPixel() compute.
template <Mod M, Blend B>
void blendRun(uint8_t* dst, const uint32_t* src, int n, const PixelParams& p) {
    int i = 0;
#if EGG_RENDER_AVX2
    if (B != Blend::General && n >= 8 && hasAvx2()) i = blendRunAvx2<M, B>(dst, src, n, p);
#endif
#if EGG_RENDER_SSE2
    if (B != Blend::General) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i tint = _mm_setr_epi16(short(p.cr), short(p.cg), short(p.cb), short(p.ca), short(p.cr),
                                            short(p.cg), short(p.cb), short(p.ca));
        const __m128i k256 = _mm_set1_epi16(256);
        const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
            if (M == Mod::Tint) {
                slo = _mm_srli_epi16(_mm_mullo_epi16(slo, tint), 8);
                shi = _mm_srli_epi16(_mm_mullo_epi16(shi, tint), 8);
                s = _mm_packus_epi16(slo, shi);
            }
            uint8_t* d8 = dst + size_t(i) * 4;
            if (B == Blend::Copy) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d8), s);
                continue;
            }
            const __m128i alpha = _mm_and_si128(s, alphaMask);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // all clear
            if (B == Blend::Alpha && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d8), s);  // all opaque
                continue;
            }
            // Per-pixel alpha in every channel lane, then w = a + a / 128.
            __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
            __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
            alo = _mm_add_epi16(alo, _mm_srli_epi16(alo, 7));
            ahi = _mm_add_epi16(ahi, _mm_srli_epi16(ahi, 7));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d8));
            if (B == Blend::Alpha) {
                const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
                const __m128i rlo = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(k256, alo))), 8);
                const __m128i rhi = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(k256, ahi))), 8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d8), _mm_packus_epi16(rlo, rhi));
            } else {  // Add
                const __m128i tlo = _mm_srli_epi16(_mm_mullo_epi16(slo, alo), 8);
                const __m128i thi = _mm_srli_epi16(_mm_mullo_epi16(shi, ahi), 8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d8), _mm_adds_epu8(d, _mm_packus_epi16(tlo, thi)));
            }
        }
    }
#endif
    for (; i < n; ++i) blendPixel<B>(dst + size_t(i) * 4, modulate<M>(src[i], p), p);
}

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
    const Poly* poly;
    TexView tex;
    PixelParams params;
    bool linear;
};

template <class Sampler, bool RS, bool RT, Mod M, Blend B>
void drawPoly(Frame& frame, const DrawSetup& s) {
    const Poly& poly = *s.poly;
    const int y0 = int(std::floor(std::clamp(poly.minY - 0.5, 0.0, double(frame.height))));
    const int y1 = int(std::ceil(std::clamp(poly.maxY + 0.5, 0.0, double(frame.height))));
    const double half = s.linear ? 0.5 : 0.0;
    const int64_t du = wrapFix<RS>(toFix(poly.dudx), s.tex.w);
    const int64_t dv = wrapFix<RT>(toFix(poly.dvdx), s.tex.h);
    uint8_t* base = frame.rgba.data();
    const size_t stride = size_t(frame.width) * 4;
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
        Sampler sampler(s.tex, c, s.params.color);
        uint8_t* dst = base + size_t(y) * stride + size_t(x0) * 4;
        for (int x = x0; x < x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x);
            sampler.fetch(run, n);
            blendRun<M, B>(dst + size_t(x - x0) * 4, run, n, s.params);
        }
    }
}

using DrawFn = void (*)(Frame&, const DrawSetup&);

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

// ---------------------------------------------------------------------------------------
// Renderer

void Renderer::begin(const AffineTransform& designToFrame) {
    designToFrame_ = designToFrame;
    commands_.clear();
}

void Renderer::addQuad(const QuadCommand& cmd) {
    commands_.push_back(cmd);
    commands_.back().order = uint32_t(commands_.size() - 1);
}

void Renderer::render(Frame& frame, const Color4B& clear) {
    frame.clear(clear);
    sorted_.resize(commands_.size());
    bool inOrder = true;
    for (size_t i = 0; i < commands_.size(); ++i) {
        sorted_[i] = uint32_t(i);
        if (i > 0 && commands_[i].globalZ < commands_[i - 1].globalZ) inOrder = false;
    }
    if (!inOrder) {
        // (globalZ, order) is a total order, so an unstable sort gives the stable result
        // without the temporary buffer of std::stable_sort.
        std::sort(sorted_.begin(), sorted_.end(), [this](uint32_t a, uint32_t b) {
            const QuadCommand& ca = commands_[a];
            const QuadCommand& cb = commands_[b];
            if (ca.globalZ != cb.globalZ) return ca.globalZ < cb.globalZ;
            return ca.order < cb.order;
        });
    }
    for (uint32_t i : sorted_) rasterise(frame, commands_[i]);
}

void Renderer::renderScene(Node* scene, Frame& frame, const AffineTransform& designToFrame, const Color4B& clear) {
    begin(designToFrame);
    if (scene) scene->visit(*this, AffineTransform::identity());
    render(frame, clear);
}

void Renderer::rasterise(Frame& frame, const QuadCommand& cmd) const {
    if (frame.width <= 0 || frame.height <= 0) return;
    const Texture2D* tex = cmd.texture;
    if (tex && (tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0)) tex = nullptr;

    BlendFunc bf = cmd.blend;
    if (!knownFactor(bf.src) || !knownFactor(bf.dst)) bf = BlendFunc::alphaNonPremultiplied();
    const bool opaqueSource = (!tex || tex->isOpaque()) && cmd.color.a == 255;
    Blend blend = Blend::General;
    if (bf.src == gl::ONE && bf.dst == gl::ZERO) {
        blend = Blend::Copy;
    } else if (bf.src == gl::SRC_ALPHA && bf.dst == gl::ONE_MINUS_SRC_ALPHA) {
        if (cmd.color.a == 0) return;
        blend = opaqueSource ? Blend::Copy : Blend::Alpha;
    } else if (bf.src == gl::SRC_ALPHA && bf.dst == gl::ONE) {
        if (cmd.color.a == 0) return;
        blend = Blend::Add;
    } else if (bf.src == gl::ONE && bf.dst == gl::ONE_MINUS_SRC_ALPHA && opaqueSource) {
        blend = Blend::Copy;
    } else if (bf.src == gl::ZERO && bf.dst == gl::ONE) {
        return;  // leaves the frame as it is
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
        p[i] = designToFrame_.apply(cmd.pos[i]);
        t[i] = Vec2(cmd.uv[i].x * tw, cmd.uv[i].y * th);
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || !std::isfinite(t[i].x) || !std::isfinite(t[i].y))
            return;
    }
    // Whole quad outside the frame?
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    if (maxX <= 0.f || maxY <= 0.f || minX >= float(frame.width) || minY >= float(frame.height)) return;

    if (tex) {
        setup.tex.pixels = tex->getPixels().data();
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
    Poly polys[2];
    int count = 0;
    if (parallelogram) {
        Poly& q = polys[count];
        q.n = 4;
        q.v[0] = p[0]; q.v[1] = p[1]; q.v[2] = p[3]; q.v[3] = p[2];
        const Vec2 tq[3] = {t[0], t[1], t[3]};
        if (setupPoly(q, tq)) ++count;
    } else {
        const int tri[2][3] = {{0, 1, 2}, {1, 3, 2}};
        for (const auto& k : tri) {
            Poly& q = polys[count];
            q.n = 3;
            Vec2 tq[3];
            for (int j = 0; j < 3; ++j) {
                q.v[j] = p[k[j]];
                tq[j] = t[k[j]];
            }
            if (setupPoly(q, tq)) ++count;
        }
    }

    for (int i = 0; i < count; ++i) {
        const Poly& q = polys[i];
        setup.poly = &q;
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
            setup.linear = linear;
            kind = (linear ? 2 : 0) + (aligned ? 1 : 0);
        } else {
            setup.linear = false;
        }
        const DrawFn fn = mod == Mod::None ? pickBlend<Mod::None>(kind, rs, rt, blend)
                                           : pickBlend<Mod::Tint>(kind, rs, rt, blend);
        fn(frame, setup);
    }
}

}  // namespace engine
