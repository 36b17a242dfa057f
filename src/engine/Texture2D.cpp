#include "engine/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "engine/ImageIO.h"

namespace engine {

bool Texture2D::decodePixels(int width, int height, std::vector<uint8_t> rgba, Decoded& out) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    out.width = width;
    out.height = height;
    out.pixels = std::move(rgba);
    out.opaque = true;
    out.rows.assign(size_t(height), RowInfo());
    const int blocks = (width + kClearBlock - 1) / kClearBlock;
    out.clearWords = size_t(blocks + 63) / 64;
    out.clearBlocks.assign(out.clearWords * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = out.pixels.data() + size_t(y) * size_t(width) * 4;
        uint32_t first;
        std::memcpy(&first, row, 4);
        bool opaque = true, uniform = true;
        uint64_t* clearBits = out.clearBlocks.data() + size_t(y) * out.clearWords;
        bool clear = true;
        for (int b = 0; b < blocks; ++b) {
            bool blockClear = true;
            for (int x = b * kClearBlock; x < std::min(width, (b + 1) * kClearBlock); ++x) {
                uint32_t px;
                std::memcpy(&px, row + size_t(x) * 4, 4);
                const uint8_t a = row[size_t(x) * 4 + 3];
                blockClear = blockClear && a == 0;
                opaque = opaque && a == 255;
                uniform = uniform && px == first;
            }
            if (blockClear) clearBits[b / 64] |= uint64_t(1) << (b % 64);
            clear = clear && blockClear;
        }
        RowInfo& info = out.rows[size_t(y)];
        info.flags = uint8_t((clear ? RowInfo::kClear : 0) | (opaque ? RowInfo::kOpaque : 0) |
                             (uniform ? RowInfo::kUniform : 0));
        info.color = uniform ? first : 0;
        out.opaque = out.opaque && opaque;
    }
    return true;
}

bool Texture2D::decodeFile(const std::string& fullPath, Decoded& out) {
    Image img;
    return ImageIO::load(fullPath, img) && decodePixels(img.width, img.height, std::move(img.rgba), out);
}

void Texture2D::initWithDecoded(Decoded&& d, const std::string& path) {
    width_ = d.width;
    height_ = d.height;
    pixels_ = std::move(d.pixels);
    rows_ = std::move(d.rows);
    clearBlocks_ = std::move(d.clearBlocks);
    clearWords_ = d.clearWords;
    opaque_ = d.opaque;
    path_ = path;
}

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    Decoded d;
    if (!decodePixels(width, height, std::move(rgba), d)) return false;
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
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
