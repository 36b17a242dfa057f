/*
 * Turns rows of texels into finished frame pixels in two stages. A bilerp kernel first filters a
 * run of texels into packed 32-bit pixels, then blendRun() tints that run and blends it into the
 * frame. In the run kernels the widest vector loop goes first, narrower ones continue from the
 * same index i, and a scalar loop finishes the rest, so any split must give equal bytes. That is
 * why the vector code repeats the scalar rounding step by step; a change to one form has to be
 * made in the others too.
 */
#pragma once
// The pixel loops of the software rasteriser: bilinear filtering of texel runs, colour
// modulation and blending of runs into the frame. Each has a scalar form and vector forms
// (SSE2 and, chosen at run time, AVX2 on x86-64; NEON on ARM) that compute exactly the same
// bytes, so a frame is identical on every CPU and with the vector paths switched off.
//
// Pixels are 32-bit words holding R, G, B, A in memory order (R in the low byte on the
// little-endian targets we build for). The scalar forms process channel pairs two at a time
// in one 32-bit register ("rb" = R and B lanes, "ga" = G and A lanes, 16 bits per lane).
//
// Only the rasteriser includes this header.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Types.h"

#if defined(__SSE2__) && !defined(EGG_RENDER_NO_SIMD)
#include <emmintrin.h>
// Given a value of 0 or 1 on both branches, so it can stand in ordinary expressions such as the
// one in vectorPaths().
#define EGG_RENDER_SSE2 1
#else
#define EGG_RENDER_SSE2 0
#endif
// 256-bit versions of the widest loops, chosen at run time on processors that have AVX2.
#if EGG_RENDER_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The GCC-style compiler test is needed for the target attribute below and for the processor query
// in hasAvx2().
#define EGG_RENDER_AVX2 1
// Lets a single function use AVX2 while the rest of the build keeps its baseline. Such a function
// may run only after hasAvx2() has returned true.
#define EGG_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define EGG_RENDER_AVX2 0
#endif
#if defined(__aarch64__) && defined(__ARM_NEON) && !defined(EGG_RENDER_NO_SIMD)
#include <arm_neon.h>
#define EGG_RENDER_NEON 1
#else
#define EGG_RENDER_NEON 0
#endif

namespace engine {
namespace raster {

// Keeps bytes 0 and 2 of a word, leaving eight free bits above each so that a byte times a weight
// of up to 256 fits its lane.
constexpr uint32_t kLanes = 0x00FF00FFu;

// Whether the vector forms are used (they are compiled in). Switched off only by tests and
// benchmarks that compare them with the scalar forms; never while a frame is being drawn.
inline bool gVectorPaths = true;

// Without any vector form the first part is a constant false, so the vector blocks drop out
// whatever gVectorPaths says.
inline bool vectorPaths() { return (EGG_RENDER_SSE2 || EGG_RENDER_NEON) && gVectorPaths; }

// memcpy() permits any alignment and avoids reading bytes through a pointer of another type.
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// round(x / 255) for 0 <= x <= 255 * 255 * 2.
inline uint32_t div255(uint32_t x) {
    // Replaces the division with shifts. For 127 it gives 255 >> 8 = 0, for 128 it gives 257 >> 8
    // = 1, and for 255 * 255 it gives 65407 >> 8 = 255.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// --- bilinear filtering ------------------------------------------------------------------

// Weights in 1/256 of the four texels for the fractions fx, fy (0..255) of the sample
// position between texel centres. They always sum to 256.
inline void weights(uint32_t fx, uint32_t fy, uint32_t& w00, uint32_t& w10, uint32_t& w01, uint32_t& w11) {
    // With fx = 128 and fy = 64 the weights are 96, 96, 32 and 32. The first three round down and
    // w11 takes what is lost: fx = fy = 1 gives 254, 0, 0 and 2. Because the sum stays 256, four
    // equal texels come out unchanged, which the flat shortcuts further down rely on.
    const uint32_t wx1 = fx, wx0 = 256 - fx, wy1 = fy, wy0 = 256 - fy;
    w00 = (wx0 * wy0) >> 8;
    w10 = (wx1 * wy0) >> 8;
    w01 = (wx0 * wy1) >> 8;
    w11 = 256 - w00 - w10 - w01;
}

inline uint32_t bilerpW(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t w00, uint32_t w10,
                        uint32_t w01, uint32_t w11) {
    // Two channels are summed at once in 16-bit lanes. This needs weights that add up to 256: the
    // largest lane sum is then 255 * 256 = 65280, so nothing carries into the neighbouring
    // channel.
    const uint32_t rb = (t00 & kLanes) * w00 + (t10 & kLanes) * w10 + (t01 & kLanes) * w01 + (t11 & kLanes) * w11;
    const uint32_t ga = ((t00 >> 8) & kLanes) * w00 + ((t10 >> 8) & kLanes) * w10 + ((t01 >> 8) & kLanes) * w01 +
                        ((t11 >> 8) & kLanes) * w11;
    // Each lane holds its result in the upper byte. R and B are shifted down into place, while G
    // and A are already where they belong and only need masking.
    return ((rb >> 8) & kLanes) | (ga & ~kLanes);
}

inline uint32_t bilerp(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    uint32_t w00, w10, w01, w11;
    weights(fx, fy, w00, w10, w01, w11);
    return bilerpW(t00, t10, t01, t11, w00, w10, w01, w11);
}

// Bilinear filter of the texel pairs at p0 (upper row) and p1 (lower row).
inline uint32_t bilerpPair(const uint8_t* p0, const uint8_t* p1, uint32_t fx, uint32_t fy) {
#if EGG_RENDER_SSE2
    // Each pointer must have eight readable bytes, the left texel followed by the right one.
    if (gVectorPaths) {
        uint32_t w00, w10, w01, w11;
        weights(fx, fy, w00, w10, w01, w11);
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), zero);
        const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)), zero);
        // The two weights of a row share one word; the unpacks below spread them to four copies of
        // the left weight followed by four of the right, one per channel.
        __m128i wt = _mm_cvtsi32_si128(int(w00 | w10 << 16));
        __m128i wb = _mm_cvtsi32_si128(int(w01 | w11 << 16));
        wt = _mm_unpacklo_epi16(wt, wt);
        wb = _mm_unpacklo_epi16(wb, wb);
        wt = _mm_unpacklo_epi32(wt, wt);
        wb = _mm_unpacklo_epi32(wb, wb);
        // Only the low 16 bits of each product are kept, which is enough because products and sums
        // stay at or below 65280.
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wt), _mm_mullo_epi16(bottom, wb));
        // Folds the right-hand texels in the upper half onto the left-hand ones, completing the
        // four-texel sum in the lower half.
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        // After the shift each lane is at most 255, so the saturating pack changes nothing.
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(sum, 8), zero)));
    }
#endif
    return bilerp(load32(p0), load32(p0 + 4), load32(p1), load32(p1 + 4), fx, fy);
}

#if EGG_RENDER_AVX2
inline bool hasAvx2() {
    // A static local, so the processor is queried on the first call only.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// bilerpRun() eight pixels at a time; returns how many pixels it did.
EGG_TARGET_AVX2 inline int bilerpRunAvx2(uint32_t* out, const uint8_t* r0, const uint8_t* r1, int n, uint32_t w00,
                                         uint32_t w10, uint32_t w01, uint32_t w11) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k00 = _mm256_set1_epi16(short(w00)), k10 = _mm256_set1_epi16(short(w10));
    const __m256i k01 = _mm256_set1_epi16(short(w01)), k11 = _mm256_set1_epi16(short(w11));
    int i = 0;
    // Stops at the last full group of eight and leaves up to seven pixels to the caller.
    for (; i + 8 <= n; i += 8) {
        const uint8_t* p0 = r0 + size_t(i) * 4;
        const uint8_t* p1 = r1 + size_t(i) * 4;
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0));
        // The same row one texel further on gives the right-hand neighbours. A run of n pixels
        // therefore reads n + 1 texels from each row, and the row must have them.
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0 + 4));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1 + 4));
        // The 256-bit unpacks work inside each 128-bit half, so lo holds pixels 0, 1, 4 and 5 and
        // hi the others. The pack at the end works by halves as well, which restores the order
        // without a permute.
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
    // A multiple of eight, from which the narrower loops carry on.
    return i;
}
#endif

// Bilinear filter with the same weights for every pixel: out[i] is the weighted sum of
// r0[i], r0[i + 1], r1[i], r1[i + 1].
inline void bilerpRun(uint32_t* out, const uint8_t* r0, const uint8_t* r1, int n, uint32_t w00, uint32_t w10,
                      uint32_t w01, uint32_t w11) {
    // Shared by all the loops below: each starts where the one before it stopped.
    int i = 0;
    if (vectorPaths()) {
#if EGG_RENDER_AVX2
        // Short runs skip the call, as it could not complete a single group.
        if (n >= 8 && hasAvx2()) i = bilerpRunAvx2(out, r0, r1, n, w00, w10, w01, w11);
#endif
#if EGG_RENDER_SSE2
        const __m128i zero = _mm_setzero_si128();
        const __m128i k00 = _mm_set1_epi16(short(w00)), k10 = _mm_set1_epi16(short(w10));
        const __m128i k01 = _mm_set1_epi16(short(w01)), k11 = _mm_set1_epi16(short(w11));
        // Does the whole run on processors without AVX2, and at most one group of four after the
        // AVX2 loop.
        for (; i + 4 <= n; i += 4) {
            const uint8_t* p0 = r0 + size_t(i) * 4;
            const uint8_t* p1 = r1 + size_t(i) * 4;
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 4));
            const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1));
            const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 4));
            // lo takes pixels i and i + 1, hi takes i + 2 and i + 3. One weight per vector is
            // enough here since the fractions do not change along the run.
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
#elif EGG_RENDER_NEON
        const uint16x8_t k00 = vdupq_n_u16(uint16_t(w00)), k10 = vdupq_n_u16(uint16_t(w10));
        const uint16x8_t k01 = vdupq_n_u16(uint16_t(w01)), k11 = vdupq_n_u16(uint16_t(w11));
        for (; i + 4 <= n; i += 4) {
            const uint8_t* p0 = r0 + size_t(i) * 4;
            const uint8_t* p1 = r1 + size_t(i) * 4;
            const uint8x16_t a0 = vld1q_u8(p0), a1 = vld1q_u8(p0 + 4);
            const uint8x16_t b0 = vld1q_u8(p1), b1 = vld1q_u8(p1 + 4);
            uint16x8_t lo = vmulq_u16(vmovl_u8(vget_low_u8(a0)), k00);
            lo = vmlaq_u16(lo, vmovl_u8(vget_low_u8(a1)), k10);
            lo = vmlaq_u16(lo, vmovl_u8(vget_low_u8(b0)), k01);
            lo = vmlaq_u16(lo, vmovl_u8(vget_low_u8(b1)), k11);
            uint16x8_t hi = vmulq_u16(vmovl_u8(vget_high_u8(a0)), k00);
            hi = vmlaq_u16(hi, vmovl_u8(vget_high_u8(a1)), k10);
            hi = vmlaq_u16(hi, vmovl_u8(vget_high_u8(b0)), k01);
            hi = vmlaq_u16(hi, vmovl_u8(vget_high_u8(b1)), k11);
            // The narrowing shift does the divide by 256 and the pack in one step, truncating just
            // as bilerpW() does.
            vst1q_u8(reinterpret_cast<uint8_t*>(out + i), vcombine_u8(vshrn_n_u16(lo, 8), vshrn_n_u16(hi, 8)));
        }
#endif
    }
    // Finishes the up to three pixels the vector loops leave, or does the entire run when they are
    // off.
    for (; i < n; ++i) {
        const uint8_t* p0 = r0 + size_t(i) * 4;
        const uint8_t* p1 = r1 + size_t(i) * 4;
        out[i] = bilerpW(load32(p0), load32(p0 + 4), load32(p1), load32(p1 + 4), w00, w10, w01, w11);
    }
}

// Bilinear filter through a column table: pixel i takes the texels at byte offsets o0[i]
// and o1[i] of rows r0 and r1 with the horizontal fraction fx[i]; fy is the same for the
// whole run. Same bytes as bilerp() per pixel.
//
// The weights come from the identities (with p = fx * fy, exact in 16 bits)
//   w00 = 256 - fx - fy + p / 256,  w10 = fx - ceil(p / 256),  w01 = fy - ceil(p / 256),
// which equal weights() for every fx, fy in 0..255.
//
// Pixels are taken in groups of four whose texels lie in the columns span[2 g] ..
// span[2 g + 1] (g = i / 4). With `blocks` set, a group whose texels are all of one colour
// in both rows is stored as that colour (what the filter gives), and with blocks->skipClear
// a group whose texels are all transparent is stored as 0 without filtering: only for blends
// that leave the frame unchanged where the source alpha is 0.
struct RowBlocks {
    // Bit b: texel columns [16 b, 16 b + 16) of the row are all transparent / of one colour.
    const uint64_t* clear0 = nullptr;
    // Bits of the lower row. bitSet() combines them with those of the upper row, so a block counts
    // only if both rows qualify.
    const uint64_t* clear1 = nullptr;
    // Needed whenever a RowBlocks is passed, as groupKind() looks at them for any group of
    // moderate width that is not clear. The clear masks are read only with skipClear set.
    const uint64_t* flat0 = nullptr;
    const uint64_t* flat1 = nullptr;
    bool skipClear = false;
};
// A block is 16 columns, so its texels take 4 << 4 = 64 bytes of the row.
constexpr int kClearBlockShift = 4;

// Set in span[2 g] when every pixel of the group reads two neighbouring texels (x, x + 1).
constexpr uint32_t kPairedGroup = 0x80000000u;

// What to do with a group of four: compute it, store zeros, or store one colour.
enum class Group { Filter, Clear, Flat };

// Block 70 is bit 6 of word 1.
inline bool bitSet(const uint64_t* a, const uint64_t* b, uint32_t i) { return ((a[i >> 6] & b[i >> 6]) >> (i & 63)) & 1; }

inline Group groupKind(const RowBlocks& k, const uint8_t* r0, const uint8_t* r1, const uint32_t* span, uint32_t& colour) {
    // Only the first entry of a span carries the paired flag, so only that one is masked.
    const uint32_t first = span[0] & ~kPairedGroup, last = span[1];
    // Bounds the loops below as well: columns 10 to 74 are the widest kind of case accepted and
    // touch five blocks, 0 to 4.
    if (last - first > 64) return Group::Filter;  // a wide group is not worth the look
    const uint32_t b0 = first >> kClearBlockShift, b1 = last >> kClearBlockShift;
    if (k.skipClear) {
        bool clear = true;
        // Ends at the first block that is not clear in both rows.
        for (uint32_t b = b0; b <= b1 && clear; ++b) clear = bitSet(k.clear0, k.clear1, b);
        if (clear) return Group::Clear;
    }
    // A flat block has one colour throughout, so its first texel speaks for all 16. Every other
    // block in the group is compared with this value.
    const uint32_t c = load32(r0 + size_t(b0) * (4u << kClearBlockShift));
    for (uint32_t b = b0; b <= b1; ++b) {
        const size_t at = size_t(b) * (4u << kClearBlockShift);
        // Being flat is not enough: two neighbouring blocks, or the two rows, may each be uniform
        // yet differ, and then the filter has to mix them.
        if (!bitSet(k.flat0, k.flat1, b) || load32(r0 + at) != c || load32(r1 + at) != c) return Group::Filter;
    }
    // Written for Flat alone; for the other results the caller's value stays as it was.
    colour = c;
    return Group::Flat;
}

#if EGG_RENDER_SSE2
// Four pixels of bilerpColumns() from pixel i.
__attribute__((always_inline)) inline void bilerpColumns4(uint32_t* out, const uint8_t* r0, const uint8_t* r1,
                                                          const uint32_t* o0, const uint32_t* o1, const uint16_t* fx,
                                                          uint32_t fy, int i, bool paired) {
    const __m128i zero = _mm_setzero_si128();
    // fy is constant over the run, so one vector serves all four pixels, while fx is loaded per
    // pixel.
    const __m128i vfy = _mm_set1_epi16(short(fy));
    const __m128i k256 = _mm_set1_epi16(256), k255 = _mm_set1_epi16(255);
    const __m128i f = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fx + i));
    // At most 255 * 255 = 65025, so the low 16 bits are the exact product.
    const __m128i p = _mm_mullo_epi16(f, vfy);
    const __m128i pc = _mm_srli_epi16(_mm_add_epi16(p, k255), 8);  // p + 255 < 65536
    // For fx = 100 and fy = 3, p is 300 and pc is 2, giving weights 154, 98, 1 and 3, the same as
    // weights(). The subtractions may dip below zero when fx + fy exceeds 256; 16-bit arithmetic
    // wraps, and adding p / 256 brings the value back into range.
    const __m128i w00 = _mm_add_epi16(_mm_sub_epi16(_mm_sub_epi16(k256, f), vfy), _mm_srli_epi16(p, 8));
    const __m128i w10 = _mm_sub_epi16(f, pc);
    const __m128i w01 = _mm_sub_epi16(vfy, pc);
    const __m128i w11 = _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(k256, w00), w10), w01);
    // Weights of pixels (i, i+1) and (i+2, i+3), each repeated over its four channels.
    const __m128i a00 = _mm_unpacklo_epi16(w00, w00), a10 = _mm_unpacklo_epi16(w10, w10);
    // Doubling here and again in the 32-bit unpacks below gives four copies of each pixel's
    // weight.
    const __m128i a01 = _mm_unpacklo_epi16(w01, w01), a11 = _mm_unpacklo_epi16(w11, w11);
    __m128i t00, t10, t01, t11;
    if (paired) {
        // Texel pairs side by side: one 64-bit load per row and pixel, then the left texels
        // into t00 / t01 and the right ones into t10 / t11.
        auto pairs = [](const uint8_t* r, uint32_t a, uint32_t b) {
            // Places the two 64-bit texel pairs in one register. The cast to float only makes the
            // two-source shuffle available and does not alter any bits.
            return _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + a)),
                                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + b))));
        };
        // Only o0 is read on this path, so the paired flag must be set just for groups in which o1
        // is o0 + 4 bytes for each pixel.
        const __m128 a0 = pairs(r0, o0[i], o0[i + 1]), b0 = pairs(r0, o0[i + 2], o0[i + 3]);
        const __m128 a1 = pairs(r1, o0[i], o0[i + 1]), b1 = pairs(r1, o0[i + 2], o0[i + 3]);
        // Picks words 0 and 2 of both inputs, the left texels of the four pixels; the 3, 1 pattern
        // below picks the right ones.
        t00 = _mm_castps_si128(_mm_shuffle_ps(a0, b0, _MM_SHUFFLE(2, 0, 2, 0)));
        t10 = _mm_castps_si128(_mm_shuffle_ps(a0, b0, _MM_SHUFFLE(3, 1, 3, 1)));
        t01 = _mm_castps_si128(_mm_shuffle_ps(a1, b1, _MM_SHUFFLE(2, 0, 2, 0)));
        t11 = _mm_castps_si128(_mm_shuffle_ps(a1, b1, _MM_SHUFFLE(3, 1, 3, 1)));
    } else {
        // The right texel may lie anywhere in the row here, so all sixteen texels are fetched one
        // by one through both offset tables.
        t00 = _mm_setr_epi32(int(load32(r0 + o0[i])), int(load32(r0 + o0[i + 1])), int(load32(r0 + o0[i + 2])),
                             int(load32(r0 + o0[i + 3])));
        t10 = _mm_setr_epi32(int(load32(r0 + o1[i])), int(load32(r0 + o1[i + 1])), int(load32(r0 + o1[i + 2])),
                             int(load32(r0 + o1[i + 3])));
        t01 = _mm_setr_epi32(int(load32(r1 + o0[i])), int(load32(r1 + o0[i + 1])), int(load32(r1 + o0[i + 2])),
                             int(load32(r1 + o0[i + 3])));
        t11 = _mm_setr_epi32(int(load32(r1 + o1[i])), int(load32(r1 + o1[i + 1])), int(load32(r1 + o1[i + 2])),
                             int(load32(r1 + o1[i + 3])));
    }
    // lo covers pixels i and i + 1, hi the next two, each channel multiplied by its own pixel's
    // weight.
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(t00, zero), _mm_unpacklo_epi32(a00, a00));
    lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(t10, zero), _mm_unpacklo_epi32(a10, a10)));
    lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(t01, zero), _mm_unpacklo_epi32(a01, a01)));
    lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(t11, zero), _mm_unpacklo_epi32(a11, a11)));
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(t00, zero), _mm_unpackhi_epi32(a00, a00));
    hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(t10, zero), _mm_unpackhi_epi32(a10, a10)));
    hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(t01, zero), _mm_unpackhi_epi32(a01, a01)));
    hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(t11, zero), _mm_unpackhi_epi32(a11, a11)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
}
#endif

#if EGG_RENDER_AVX2
// A pixel weight of eight pixels as 32-bit pairs: pixels 0-3 in the low lane, 4-7 in the high.
EGG_TARGET_AVX2 inline __m256i spreadWeightsAvx2(__m128i w) {
    // Each half keeps four neighbouring pixels so that later unpacks, which stay within a half,
    // meet the texels in the same order.
    return _mm256_setr_m128i(_mm_unpacklo_epi16(w, w), _mm_unpackhi_epi16(w, w));
}

// The texel pairs of pixels a, b (low lane) and c, d (high lane) of a row.
EGG_TARGET_AVX2 inline __m256 texelPairsAvx2(const uint8_t* r, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Each load brings in the left and right texel of one pixel, so eight bytes must be readable
    // at every offset.
    const __m128i lo = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + a)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + b)));
    const __m128i hi = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + c)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + d)));
    return _mm256_castsi256_ps(_mm256_setr_m128i(lo, hi));
}

// bilerpColumns() with eight paired pixels per step where it can; returns pixels done.
EGG_TARGET_AVX2 inline int bilerpColumnsAvx2(uint32_t* out, const uint8_t* r0, const uint8_t* r1, const uint32_t* o0,
                                             const uint32_t* o1, const uint16_t* fx, uint32_t fy, int n,
                                             const uint32_t* span, const RowBlocks* blocks) {
    const __m256i zero = _mm256_setzero_si256();
    const __m128i vfy = _mm_set1_epi16(short(fy));
    const __m128i k256 = _mm_set1_epi16(256), k255 = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // The table has two entries per group of four, so pixel i starts at entry i / 2: pixel 8
        // uses entries 4 and 5, and its second half 6 and 7.
        const uint32_t* g = span + (i >> 1);
        uint32_t ca = 0, cb = 0;
        const Group a = blocks ? groupKind(*blocks, r0, r1, g, ca) : Group::Filter;
        const Group b = blocks ? groupKind(*blocks, r0, r1, g + 2, cb) : Group::Filter;
        // The eight-pixel code handles one case only, where both halves need filtering and both
        // are paired. Anything else is settled per half, so a flat half still saves its work when
        // the other one has to be filtered.
        if (a != Group::Filter || b != Group::Filter || !(g[0] & g[2] & kPairedGroup)) {
            const Group kinds[2] = {a, b};
            const uint32_t colours[2] = {ca, cb};
            // Stores or filters the first four pixels, then the other four, using the kind and
            // colour found for each.
            for (int h = 0; h < 2; ++h) {
                __m128i* dst = reinterpret_cast<__m128i*>(out + i + 4 * h);
                if (kinds[h] == Group::Clear)
                    _mm_storeu_si128(dst, _mm_setzero_si128());
                else if (kinds[h] == Group::Flat)
                    _mm_storeu_si128(dst, _mm_set1_epi32(int(colours[h])));
                else
                    bilerpColumns4(out, r0, r1, o0, o1, fx, fy, i + 4 * h, (g[2 * h] & kPairedGroup) != 0);
            }
            continue;
        }
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx + i));
        const __m128i p = _mm_mullo_epi16(f, vfy);
        const __m128i pc = _mm_srli_epi16(_mm_add_epi16(p, k255), 8);
        // The same identities as in bilerpColumns4(), for eight pixels in one 128-bit register;
        // the values are widened only after the weights are known.
        const __m128i w00 = _mm_add_epi16(_mm_sub_epi16(_mm_sub_epi16(k256, f), vfy), _mm_srli_epi16(p, 8));
        const __m128i w10 = _mm_sub_epi16(f, pc);
        const __m128i w01 = _mm_sub_epi16(vfy, pc);
        const __m128i w11 = _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(k256, w00), w10), w01);
        const __m256i e00 = spreadWeightsAvx2(w00), e10 = spreadWeightsAvx2(w10);
        const __m256i e01 = spreadWeightsAvx2(w01), e11 = spreadWeightsAvx2(w11);
        // Pixels 0, 1 go with 4, 5 and pixels 2, 3 with 6, 7, because the shuffles below work
        // inside each half. After them the left texels stand in order 0 to 3 and 4 to 7.
        const __m256 a0 = texelPairsAvx2(r0, o0[i], o0[i + 1], o0[i + 4], o0[i + 5]);
        const __m256 b0 = texelPairsAvx2(r0, o0[i + 2], o0[i + 3], o0[i + 6], o0[i + 7]);
        const __m256 a1 = texelPairsAvx2(r1, o0[i], o0[i + 1], o0[i + 4], o0[i + 5]);
        const __m256 b1 = texelPairsAvx2(r1, o0[i + 2], o0[i + 3], o0[i + 6], o0[i + 7]);
        const __m256i t00 = _mm256_castps_si256(_mm256_shuffle_ps(a0, b0, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i t10 = _mm256_castps_si256(_mm256_shuffle_ps(a0, b0, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m256i t01 = _mm256_castps_si256(_mm256_shuffle_ps(a1, b1, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i t11 = _mm256_castps_si256(_mm256_shuffle_ps(a1, b1, _MM_SHUFFLE(3, 1, 3, 1)));
        // Pixels 0, 1, 4 and 5 are summed here and 2, 3, 6 and 7 in hi; the pack puts them back in
        // sequence.
        __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi32(e00, e00));
        lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(t10, zero), _mm256_unpacklo_epi32(e10, e10)));
        lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(t01, zero), _mm256_unpacklo_epi32(e01, e01)));
        lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(t11, zero), _mm256_unpacklo_epi32(e11, e11)));
        __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi32(e00, e00));
        hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(t10, zero), _mm256_unpackhi_epi32(e10, e10)));
        hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(t01, zero), _mm256_unpackhi_epi32(e01, e01)));
        hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(t11, zero), _mm256_unpackhi_epi32(e11, e11)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
    }
    return i;
}
#endif

inline void bilerpColumns(uint32_t* out, const uint8_t* r0, const uint8_t* r1, const uint32_t* o0, const uint32_t* o1,
                          const uint16_t* fx, uint32_t fy, int n, const uint32_t* span, const RowBlocks* blocks) {
    // Stays a multiple of four through the vector loops, which the lookup of span entries depends
    // on.
    int i = 0;
    if (vectorPaths()) {
#if EGG_RENDER_AVX2
        // blocks may be null, in which case every group is filtered.
        if (n >= 8 && hasAvx2()) i = bilerpColumnsAvx2(out, r0, r1, o0, o1, fx, fy, n, span, blocks);
#endif
#if EGG_RENDER_SSE2
        // Takes a group of four left by the AVX2 loop, or the whole run where that loop was not
        // used.
        for (; i + 4 <= n; i += 4) {
            const uint32_t* g = span + (i >> 1);
            uint32_t c = 0;
            const Group kind = blocks ? groupKind(*blocks, r0, r1, g, c) : Group::Filter;
            if (kind == Group::Clear)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_setzero_si128());
            else if (kind == Group::Flat)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_set1_epi32(int(c)));
            else
                bilerpColumns4(out, r0, r1, o0, o1, fx, fy, i, (g[0] & kPairedGroup) != 0);
        }
#elif EGG_RENDER_NEON
        const uint16x4_t vfy = vdup_n_u16(uint16_t(fy));
        const uint16x4_t k256 = vdup_n_u16(256), k255 = vdup_n_u16(255);
        for (; i + 4 <= n; i += 4) {
            uint32_t c = 0;
            const Group kind = blocks ? groupKind(*blocks, r0, r1, span + (i >> 1), c) : Group::Filter;
            // Clear and Flat share one store, with 0 standing for the clear colour.
            if (kind != Group::Filter) {
                vst1q_u32(out + i, vdupq_n_u32(kind == Group::Flat ? c : 0u));
                continue;
            }
            const uint16x4_t f = vld1_u16(fx + i);
            const uint16x4_t p = vmul_u16(f, vfy);
            // Adding 255 before the shift rounds up, giving the ceil(p / 256) of the identities.
            const uint16x4_t pc = vshr_n_u16(vadd_u16(p, k255), 8);
            const uint16x4_t w00 = vadd_u16(vsub_u16(vsub_u16(k256, f), vfy), vshr_n_u16(p, 8));
            const uint16x4_t w10 = vsub_u16(f, pc);
            const uint16x4_t w01 = vsub_u16(vfy, pc);
            const uint16x4_t w11 = vsub_u16(vsub_u16(vsub_u16(k256, w00), w10), w01);
            // The texels are gathered through small arrays, always using both offset tables, so
            // the paired flag makes no difference on this path.
            uint32_t g00[4], g10[4], g01[4], g11[4];
            for (int k = 0; k < 4; ++k) {
                g00[k] = load32(r0 + o0[i + k]);
                g10[k] = load32(r0 + o1[i + k]);
                g01[k] = load32(r1 + o0[i + k]);
                g11[k] = load32(r1 + o1[i + k]);
            }
            const uint8x16_t t00 = vreinterpretq_u8_u32(vld1q_u32(g00)), t10 = vreinterpretq_u8_u32(vld1q_u32(g10));
            const uint8x16_t t01 = vreinterpretq_u8_u32(vld1q_u32(g01)), t11 = vreinterpretq_u8_u32(vld1q_u32(g11));
            // Each pixel's weight over its four channels.
            auto spread = [](uint16x4_t v) {
                // Takes two weights that are already doubled and doubles each pair again, giving
                // four lanes for one pixel and four for the next.
                const uint32x2x2_t z = vzip_u32(vreinterpret_u32_u16(v), vreinterpret_u32_u16(v));
                return vcombine_u16(vreinterpret_u16_u32(z.val[0]), vreinterpret_u16_u32(z.val[1]));
            };
            // First doubling of the weights: val[0] serves pixels i and i + 1, val[1] the other
            // two.
            const uint16x4x2_t z00 = vzip_u16(w00, w00), z10 = vzip_u16(w10, w10);
            const uint16x4x2_t z01 = vzip_u16(w01, w01), z11 = vzip_u16(w11, w11);
            uint16x8_t lo = vmulq_u16(vmovl_u8(vget_low_u8(t00)), spread(z00.val[0]));
            lo = vmlaq_u16(lo, vmovl_u8(vget_low_u8(t10)), spread(z10.val[0]));
            lo = vmlaq_u16(lo, vmovl_u8(vget_low_u8(t01)), spread(z01.val[0]));
            lo = vmlaq_u16(lo, vmovl_u8(vget_low_u8(t11)), spread(z11.val[0]));
            uint16x8_t hi = vmulq_u16(vmovl_u8(vget_high_u8(t00)), spread(z00.val[1]));
            hi = vmlaq_u16(hi, vmovl_u8(vget_high_u8(t10)), spread(z10.val[1]));
            hi = vmlaq_u16(hi, vmovl_u8(vget_high_u8(t01)), spread(z01.val[1]));
            hi = vmlaq_u16(hi, vmovl_u8(vget_high_u8(t11)), spread(z11.val[1]));
            vst1q_u8(reinterpret_cast<uint8_t*>(out + i), vcombine_u8(vshrn_n_u16(lo, 8), vshrn_n_u16(hi, 8)));
        }
#endif
    }
    for (; i < n; ++i) {
        uint32_t c = 0;
        // The lookup is made only at the start of a complete group. A tail of fewer than four
        // pixels is filtered one by one, so its span entries are not read here.
        const Group kind = (i & 3) == 0 && i + 4 <= n && blocks ? groupKind(*blocks, r0, r1, span + (i >> 1), c)
                                                                 : Group::Filter;
        if (kind != Group::Filter) {
            std::fill(out + i, out + i + 4, kind == Group::Flat ? c : 0u);
            // Together with the loop's own increment this moves on by the four pixels just stored.
            i += 3;
            continue;
        }
        // weights() through the identities above: one product instead of three.
        const uint32_t f = fx[i], p = f * fy, pc = (p + 255) >> 8;
        // w11 is 256 minus the other three, which reduces to 2 * pc - p / 256. With fx = 100 and
        // fy = 3 that is 2 * 2 - 1 = 3.
        const uint32_t w00 = 256 - f - fy + (p >> 8), w10 = f - pc, w01 = fy - pc, w11 = 2 * pc - (p >> 8);
        out[i] = bilerpW(load32(r0 + o0[i]), load32(r0 + o1[i]), load32(r1 + o0[i]), load32(r1 + o1[i]), w00, w10, w01,
                         w11);
    }
}

// Bilinear filter between two texture rows that are each one colour (c0 above, c1 below):
// the result is c0 and c1 mixed by fy, with the top weight 256 - fy where fx * fy is a
// multiple of 256 and 255 - fy elsewhere (the rounding of weights()). fx is the fraction
// of each pixel.
inline void bilerpUniformRows(uint32_t* out, uint32_t c0, uint32_t c1, const uint16_t* fx, uint32_t fy, int n) {
    // Left and right texels are equal, so only the total weight of each row counts and the column
    // weights can be 0. That total is 256 - fy, plus p / 256 rounded down, minus p / 256 rounded
    // up, hence just two possible colours.
    const uint32_t a = bilerpW(c0, c0, c1, c1, 256 - fy, 0, fy, 0);
    // With fy = 0 every product is 0 and selects this colour; with equal rows both mixes are the
    // same.
    if (fy == 0 || c0 == c1) {
        std::fill(out, out + n, a);
        return;
    }
    // The colour for products that are not a multiple of 256. For fy = 128, fx = 1 gives 128 and
    // the weights 127 and 129, while fx = 2 gives 256 and the weights 128 and 128.
    const uint32_t b = bilerpW(c0, c0, c1, c1, 255 - fy, 0, fy + 1, 0);
    int i = 0;
    if (vectorPaths()) {
#if EGG_RENDER_SSE2
        const __m128i vfy = _mm_set1_epi16(short(fy)), low = _mm_set1_epi16(255);
        const __m128i va = _mm_set1_epi32(int(a)), vb = _mm_set1_epi32(int(b)), zero = _mm_setzero_si128();
        for (; i + 8 <= n; i += 8) {
            const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx + i));
            // A zero low byte means a multiple of 256, so the low 16 bits of the product are all
            // that is needed.
            const __m128i isA = _mm_cmpeq_epi16(_mm_and_si128(_mm_mullo_epi16(f, vfy), low), zero);
            // Doubles each 16-bit mask into a 32-bit one, covering a whole pixel.
            const __m128i m0 = _mm_unpacklo_epi16(isA, isA), m1 = _mm_unpackhi_epi16(isA, isA);
            // Selects by mask with and, andnot and or, as SSE2 has no blend instruction.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_and_si128(m0, va), _mm_andnot_si128(m0, vb)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4),
                             _mm_or_si128(_mm_and_si128(m1, va), _mm_andnot_si128(m1, vb)));
        }
#elif EGG_RENDER_NEON
        const uint16x8_t vfy = vdupq_n_u16(uint16_t(fy)), low = vdupq_n_u16(255);
        const uint32x4_t va = vdupq_n_u32(a), vb = vdupq_n_u32(b);
        for (; i + 8 <= n; i += 8) {
            const uint16x8_t isA = vceqq_u16(vandq_u16(vmulq_u16(vld1q_u16(fx + i), vfy), low), vdupq_n_u16(0));
            // The zips widen the masks to full pixels; the bit select then takes a where the mask
            // is set and b elsewhere.
            const uint32x4_t m0 = vreinterpretq_u32_u16(vzip1q_u16(isA, isA));
            const uint32x4_t m1 = vreinterpretq_u32_u16(vzip2q_u16(isA, isA));
            vst1q_u32(out + i, vbslq_u32(m0, va, vb));
            vst1q_u32(out + i + 4, vbslq_u32(m1, va, vb));
        }
#endif
    }
    for (; i < n; ++i) out[i] = ((fx[i] * fy) & 255) ? b : a;
}

// --- colour modulation and blending ------------------------------------------------------

enum class Mod { None, Tint };
// Copy ignores alpha, Alpha and Add have shortcuts and vector forms, and General reads the two
// factors in PixelParams and runs only in scalar code.
enum class Blend { Copy, Alpha, Add, General };

struct PixelParams {
    // Stored one higher so that a shift can replace the division: 255 becomes 256 and returns the
    // channel unchanged, while 0 becomes 1 and still gives 0 for any byte.
    uint32_t cr = 256, cg = 256, cb = 256, ca = 256;  // colour + 1 (so 255 keeps the value)
    uint32_t color = 0xFFFFFFFFu;
    // Read for Blend::General only; the other modes have their factors built in.
    uint32_t srcFactor = gl::SRC_ALPHA, dstFactor = gl::ONE_MINUS_SRC_ALPHA;
};

template <Mod M>
inline uint32_t modulate(uint32_t px, const PixelParams& p) {
    // M is a template constant, so the test costs nothing per pixel.
    if (M == Mod::None) return px;
    // A channel of 200 tinted with 128 uses the factor 129: 25800 >> 8 = 100.
    const uint32_t r = ((px & 0xFF) * p.cr) >> 8;
    const uint32_t g = (((px >> 8) & 0xFF) * p.cg) >> 8;
    const uint32_t b = (((px >> 16) & 0xFF) * p.cb) >> 8;
    const uint32_t a = ((px >> 24) * p.ca) >> 8;
    return r | g << 8 | b << 16 | a << 24;
}

// One GL blend factor for one channel, scaled to 0..255.
inline uint32_t blendFactor(uint32_t f, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
    // sc and dc belong to the channel being blended, so for the alpha channel the colour factors
    // equal the alpha ones.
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
        // An unrecognised factor counts as ZERO, dropping that side of the blend.
        default: return 0;
    }
}

inline uint32_t blendGeneral(uint32_t d, uint32_t s, uint32_t sf, uint32_t df) {
    // Both alphas are taken before the loop because the factors of all four channels may depend on
    // them.
    const uint32_t sa = s >> 24, da = d >> 24;
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
        // The sum reaches at most 2 * 255 * 255, the upper limit div255() is made for.
        const uint32_t v = div255(sc * blendFactor(sf, sc, sa, dc, da) + dc * blendFactor(df, sc, sa, dc, da));
        // Two full factors can pass 255: with ONE and ONE, 200 and 100 give 300, which is cut to
        // 255.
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
        // An opaque source replaces the pixel without reading the frame; the general formula would
        // give the same value, since w is then 256.
        if (a == 255) {
            store32(dst, s);
            return;
        }
        const uint32_t d = load32(dst);
        // Stretches alpha from 0..255 to 0..256 so that a shift can divide: 127 stays 127, 128
        // becomes 129 and 255 becomes 256. With alpha 128, 200 over 100 gives (200 * 129 + 100 *
        // 127) >> 8 = 150.
        const uint32_t w = a + (a >> 7), iw = 256 - w;
        // The weights add up to 256, so each lane stays below 65536 and R cannot spill into B. The
        // frame's alpha is mixed by the same rule as the colours.
        const uint32_t rb = (((s & kLanes) * w + (d & kLanes) * iw) >> 8) & kLanes;
        // No shift is needed: the upper byte of each lane is already the position of G or A.
        const uint32_t ga = (((s >> 8) & kLanes) * w + ((d >> 8) & kLanes) * iw) & ~kLanes;
        store32(dst, rb | ga);
        return;
    }
    if (B == Blend::Add) {
        if (a == 0) return;
        const uint32_t d = load32(dst);
        const uint32_t w = a + (a >> 7);
        // The scaled source is masked back to bytes before it is added, so each lane is at most
        // 510 and an overflow shows up as bit 8.
        uint32_t rb = (d & kLanes) + ((((s & kLanes) * w) >> 8) & kLanes);
        uint32_t ga = ((d >> 8) & kLanes) + (((((s >> 8) & kLanes) * w) >> 8) & kLanes);
        // Saturates without branching. For 200 + 100 = 0x12C, m is 0x100 and m - (m >> 8) is 0xFF;
        // the or and the mask then leave 255. A lane that did not overflow has m = 0 and is
        // unchanged.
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
    // The order r, g, b, a matches the byte order of a pixel after widening.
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
            // Packed again because Copy and the alpha tests below work on bytes, whereas the
            // blends go on with slo and shi.
            s = _mm256_packus_epi16(slo, shi);
        }
        uint8_t* d8 = dst + size_t(i) * 4;
        if (B == Blend::Copy) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), s);
            continue;
        }
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        // Eight transparent pixels leave the frame as it is, for Alpha and Add alike. Alpha is
        // tested after tinting, as in the scalar order.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        // Valid for Alpha only: an opaque source still has to be summed with the frame in Add.
        // Groups of mixed alpha need no special care, because weights of 0 and 256 reproduce the
        // frame and the source exactly.
        if (B == Blend::Alpha && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), s);
            continue;
        }
        // 0xFF selects the fourth 16-bit lane, the alpha, for all four channels of a pixel.
        __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
        __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
        // The same stretch to 0..256 as w in blendPixel().
        alo = _mm256_add_epi16(alo, _mm256_srli_epi16(alo, 7));
        ahi = _mm256_add_epi16(ahi, _mm256_srli_epi16(ahi, 7));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d8));
        if (B == Blend::Alpha) {
            const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
            // Products and their sum stay within 65280, so unsigned 16-bit arithmetic gives the
            // scalar result.
            const __m256i rlo = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(slo, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(k256, alo))), 8);
            const __m256i rhi = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(shi, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(k256, ahi))), 8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), _mm256_packus_epi16(rlo, rhi));
        } else {
            // Reached for any mode other than Copy and Alpha, so blendRun() must keep General away
            // from here.
            const __m256i tlo = _mm256_srli_epi16(_mm256_mullo_epi16(slo, alo), 8);
            const __m256i thi = _mm256_srli_epi16(_mm256_mullo_epi16(shi, ahi), 8);
            // The saturating byte add caps at 255, matching the carry trick in blendPixel().
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), _mm256_adds_epu8(d, _mm256_packus_epi16(tlo, thi)));
        }
    }
    return i;
}
#endif

#if EGG_RENDER_NEON
// blendRun() four pixels at a time; returns how many pixels it did.
template <Mod M, Blend B>
inline int blendRunNeon(uint8_t* dst, const uint32_t* src, int n, const PixelParams& p) {
    // The four factors are repeated for the two pixels each widened register holds.
    const uint16_t tv[8] = {uint16_t(p.cr), uint16_t(p.cg), uint16_t(p.cb), uint16_t(p.ca),
                            uint16_t(p.cr), uint16_t(p.cg), uint16_t(p.cb), uint16_t(p.ca)};
    const uint16x8_t tint = vld1q_u16(tv);
    const uint16x8_t k256 = vdupq_n_u16(256);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint8x16_t s = vreinterpretq_u8_u32(vld1q_u32(src + i));
        uint16x8_t slo = vmovl_u8(vget_low_u8(s)), shi = vmovl_u8(vget_high_u8(s));
        if (M == Mod::Tint) {
            slo = vshrq_n_u16(vmulq_u16(slo, tint), 8);
            shi = vshrq_n_u16(vmulq_u16(shi, tint), 8);
            s = vcombine_u8(vmovn_u16(slo), vmovn_u16(shi));
        }
        uint8_t* d8 = dst + size_t(i) * 4;
        if (B == Blend::Copy) {
            vst1q_u8(d8, s);
            continue;
        }
        const uint32x4_t alpha = vshrq_n_u32(vreinterpretq_u32_u8(s), 24);
        // The largest alpha being 0 means the whole group is clear; likewise a smallest alpha of
        // 255 below means it is opaque.
        if (vmaxvq_u32(alpha) == 0) continue;  // all clear
        if (B == Blend::Alpha && vminvq_u32(alpha) == 255) {
            vst1q_u8(d8, s);  // all opaque
            continue;
        }
        // Per-pixel alpha in every channel lane, then w = a + a / 128.
        const uint16x8_t a16 = vreinterpretq_u16_u32(alpha);  // (a, 0) per pixel in 16-bit lanes
        // Lanes 0 and 2 of a half hold the alphas of its two pixels, lanes 1 and 3 being zero.
        const uint16x8_t alo0 = vdupq_lane_u16(vget_low_u16(a16), 0), alo1 = vdupq_lane_u16(vget_low_u16(a16), 2);
        const uint16x8_t ahi0 = vdupq_lane_u16(vget_high_u16(a16), 0), ahi1 = vdupq_lane_u16(vget_high_u16(a16), 2);
        // Joins four copies of one pixel's alpha with four of the next, in line with slo and shi.
        uint16x8_t alo = vcombine_u16(vget_low_u16(alo0), vget_low_u16(alo1));
        uint16x8_t ahi = vcombine_u16(vget_low_u16(ahi0), vget_low_u16(ahi1));
        alo = vaddq_u16(alo, vshrq_n_u16(alo, 7));
        ahi = vaddq_u16(ahi, vshrq_n_u16(ahi, 7));
        const uint8x16_t d = vld1q_u8(d8);
        if (B == Blend::Alpha) {
            const uint16x8_t dlo = vmovl_u8(vget_low_u8(d)), dhi = vmovl_u8(vget_high_u8(d));
            const uint16x8_t rlo = vshrq_n_u16(vmlaq_u16(vmulq_u16(slo, alo), dlo, vsubq_u16(k256, alo)), 8);
            const uint16x8_t rhi = vshrq_n_u16(vmlaq_u16(vmulq_u16(shi, ahi), dhi, vsubq_u16(k256, ahi)), 8);
            vst1q_u8(d8, vcombine_u8(vmovn_u16(rlo), vmovn_u16(rhi)));
        } else {  // Add
            const uint16x8_t tlo = vshrq_n_u16(vmulq_u16(slo, alo), 8);
            const uint16x8_t thi = vshrq_n_u16(vmulq_u16(shi, ahi), 8);
            // Saturates at 255 like the scalar Add.
            vst1q_u8(d8, vqaddq_u8(d, vcombine_u8(vmovn_u16(tlo), vmovn_u16(thi))));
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
    // General has no vector form, and the vector code would treat it as Add, so it goes straight
    // to the scalar loop.
    if (B != Blend::General && vectorPaths()) {
#if EGG_RENDER_AVX2
        if (n >= 8 && hasAvx2()) i = blendRunAvx2<M, B>(dst, src, n, p);
#endif
#if EGG_RENDER_SSE2
        const __m128i zero = _mm_setzero_si128();
        const __m128i tint = _mm_setr_epi16(short(p.cr), short(p.cg), short(p.cb), short(p.ca), short(p.cr),
                                            short(p.cg), short(p.cb), short(p.ca));
        const __m128i k256 = _mm_set1_epi16(256);
        const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
        // After the AVX2 loop at most one group of four is left for this one.
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
            if (M == Mod::Tint) {
                slo = _mm_srli_epi16(_mm_mullo_epi16(slo, tint), 8);
                shi = _mm_srli_epi16(_mm_mullo_epi16(shi, tint), 8);
                // s has to carry the tint too, since Copy and the opaque shortcut store it
                // directly.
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
#elif EGG_RENDER_NEON
        i = blendRunNeon<M, B>(dst, src, n, p);
#endif
    }
    // Handles the remaining pixels, and entire runs for General or with the vector paths off.
    // Tinting comes first, so the blend sees the modulated alpha.
    for (; i < n; ++i) blendPixel<B>(dst + size_t(i) * 4, modulate<M>(src[i], p), p);
}

}  // namespace raster
}  // namespace engine
