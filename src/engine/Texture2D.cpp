/*
 * Turns RGBA8 pixels or an image file into texture contents, with a summary of each row that tells
 * which texels are transparent, opaque or of one colour. decodeFile reads and decodes a file and
 * passes its pixels to decodePixels, which checks and scans them into a Decoded. initWithDecoded
 * then moves that result into the texture and gives it a new content id. The other init methods
 * chain these steps, and change the texture only once decoding has succeeded.
 */
#include "engine/Texture2D.h"

#include "engine/FileUtils.h"
#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/ImageIO.h"

namespace engine {

namespace {

// The alpha byte of a texel read as a 32-bit word.
uint32_t alphaMask() {
    // Built from bytes in memory order, so the mask fits words loaded with memcpy on either byte
    // order: 0xFF000000 on a little-endian machine, 0x000000FF on a big-endian one.
    const uint8_t px[4] = {0, 0, 0, 0xFF};
    uint32_t m;
    std::memcpy(&m, px, 4);
    return m;
}
const uint32_t kAlphaMask = alphaMask();

}  // namespace

// Bad sizes are refused before anything is written to out. The scan below relies on this check:
// each row has at least one texel, and the buffer holds exactly width * height * 4 bytes.
bool Texture2D::decodePixels(int width, int height, std::vector<uint8_t> rgba, Decoded& out) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    out.width = width;
    out.height = height;
    out.pixels = std::move(rgba);
    out.opaque = true;
    out.rows.assign(size_t(height), RowInfo());
    // Both divisions round up. A width of 40 gives 3 blocks in 1 word; a width of 1025 gives 65
    // blocks in 2 words.
    const int blocks = (width + kClearBlock - 1) / kClearBlock;
    out.clearWords = size_t(blocks + 63) / 64;
    out.clearBlocks.assign(out.clearWords * size_t(height), 0);
    out.flatBlocks.assign(out.clearWords * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = out.pixels.data() + size_t(y) * size_t(width) * 4;
        uint32_t first;
        std::memcpy(&first, row, 4);
        // One colour when every texel equals the next one.
        const bool uniform = std::memcmp(row, row + 4, size_t(width - 1) * 4) == 0;
        uint64_t* clearBits = out.clearBlocks.data() + size_t(y) * out.clearWords;
        uint64_t* flatBits = out.flatBlocks.data() + size_t(y) * out.clearWords;
        bool clear = true, opaque = true;
        for (int b = 0; b < blocks; ++b) {
            // The OR of the block's texels has alpha 0 when all are transparent; the AND
            // has alpha 255 when all are opaque.
            uint32_t any = 0, all = 0xFFFFFFFFu;
            for (int x = b * kClearBlock; x < std::min(width, (b + 1) * kClearBlock); ++x) {
                uint32_t px;
                std::memcpy(&px, row + size_t(x) * 4, 4);
                any |= px;
                all &= px;
            }
            // The last block may be short: at width 40, block 2 starts at texel 32 and has 8
            // texels. With a count of 1 the comparison below covers zero bytes, so a single texel
            // counts as flat.
            const int x0 = b * kClearBlock, count = std::min(width, x0 + kClearBlock) - x0;
            const uint8_t* p = row + size_t(x0) * 4;
            if (std::memcmp(p, p + 4, size_t(count - 1) * 4) == 0) flatBits[b / 64] |= uint64_t(1) << (b % 64);
            const bool blockClear = (any & kAlphaMask) == 0;
            if (blockClear) clearBits[b / 64] |= uint64_t(1) << (b % 64);
            clear = clear && blockClear;
            opaque = opaque && (all & kAlphaMask) == kAlphaMask;
        }
        RowInfo& info = out.rows[size_t(y)];
        info.flags = uint8_t((clear ? RowInfo::kClear : 0) | (opaque ? RowInfo::kOpaque : 0) |
                             (uniform ? RowInfo::kUniform : 0));
        // 0 is also a possible colour, so the value means something only when kUniform is set.
        info.color = uniform ? first : 0;
        out.opaque = out.opaque && opaque;
    }
    return true;
}

bool Texture2D::decodeFile(const std::string& fullPath, Decoded& out) {
    // Through the file utilities, so that content kept in an app's package is read too.
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getDataFromFile(fullPath, bytes) || bytes.empty()) return false;
    Image img;
    return ImageIO::decode(bytes.data(), bytes.size(), img) &&
           decodePixels(img.width, img.height, std::move(img.rgba), out);
}

// Takes d as it is, without checking it, and leaves its vectors moved from. Filter and wrap
// settings stay as they were.
void Texture2D::initWithDecoded(Decoded&& d, const std::string& path) {
    width_ = d.width;
    height_ = d.height;
    pixels_ = std::move(d.pixels);
    rows_ = std::move(d.rows);
    clearBlocks_ = std::move(d.clearBlocks);
    flatBlocks_ = std::move(d.flatBlocks);
    clearWords_ = d.clearWords;
    opaque_ = d.opaque;
    path_ = path;
    // One counter serves all textures, and being atomic it gives distinct ids even when textures
    // are set on several threads. The increment comes first, so ids start at 1 and 0 stays free
    // for a texture without pixels.
    static std::atomic<uint64_t> lastContentId{0};
    contentId_ = ++lastContentId;
}

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    Decoded d;
    if (!decodePixels(width, height, std::move(rgba), d)) return false;
    // Passing path_ back in keeps the current path, since raw pixels bring none of their own.
    initWithDecoded(std::move(d), path_);
    return true;
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    Decoded d;
    if (!decodeFile(fullPath, d)) return false;
    initWithDecoded(std::move(d), fullPath);
    return true;
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // Widened to size_t before multiplying, so the offset into a large image is not computed in
    // int.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
