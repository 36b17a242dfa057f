#pragma once
// The software rasteriser: turns a sorted draw list into pixels of an RGBA frame.
//
// prepare() does the per-quad work once per frame (transform into frame pixels, edges,
// texel mapping, choice of the pixel loop); drawBand() then draws any band of rows. Each
// row is computed from the prepared quads alone, so a frame drawn in bands (by one thread
// or several) is byte for byte the frame drawn in one go.
//
// Rasterising: a quad is an affine-transformed parallelogram (or, when its corners or
// texture coordinates are not affine, the two triangles BL-BR-TL and BR-TR-TL). A pixel is
// covered when its centre lies inside; left and top edges are inclusive, right and bottom
// edges exclusive, so quads that share an edge never draw a pixel twice. The texture is
// sampled with its filter (the min filter when minified) and wrap modes; the texel is
// multiplied by the quad colour, then blended with the GL factors (an unknown factor makes
// the quad use the default alpha blending).
//
// Fast paths, all giving the bytes of the general path: texel rows that are transparent are
// skipped, opaque rows copied, rows of one colour filled; unrotated quads compute their
// texel columns and filter weights once and reuse them on every row.
#include <cstdint>
#include <vector>

#include "engine/Frame.h"
#include "engine/QuadCommand.h"
#include "engine/Types.h"

namespace engine {

class SoftRasteriser {
public:
    // Per-thread working memory of drawBand() (the column table of unrotated quads).
    struct Scratch {
        std::vector<uint32_t> off0, off1;  // byte offsets of a pixel's two texels in a row
        std::vector<uint16_t> frac;        // its horizontal filter fraction, 0..255
        std::vector<uint32_t> groups;      // per four pixels: first and last texel column
        int64_t u = 0, du = 0;             // what the table was built for
        int texWidth = 0, length = 0;
        bool repeat = false;
        void reserve(int width);
    };

    SoftRasteriser();
    ~SoftRasteriser();
    SoftRasteriser(const SoftRasteriser&) = delete;
    SoftRasteriser& operator=(const SoftRasteriser&) = delete;

    // Prepares commands[order[0]], commands[order[1]], ... (back to front) for a frame of
    // width x height pixels.
    void prepare(const std::vector<QuadCommand>& commands, const std::vector<uint32_t>& order,
                 const AffineTransform& designToFrame, int width, int height);
    // Clears rows [y0, y1) of the frame to `clear` and draws the prepared quads into them.
    void drawBand(Frame& frame, int y0, int y1, const Color4B& clear, Scratch& scratch) const;

    // Switches the vector pixel loops off (true: on, when compiled in). For comparisons
    // with the scalar loops; the output is the same either way.
    static void setVectorPaths(bool on);
    static bool vectorPaths();

    struct Item;

private:
    std::vector<Item> items_;
    size_t count_ = 0;
    size_t first_ = 0;  // the first item drawn
};

}  // namespace engine
