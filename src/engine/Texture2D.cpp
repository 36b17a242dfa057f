#include "engine/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "engine/ImageIO.h"

namespace engine {

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    opaque_ = true;
    rows_.assign(size_t(height), RowInfo());
    const int blocks = (width + kClearBlock - 1) / kClearBlock;
    clearWords_ = size_t(blocks + 63) / 64;
    clearBlocks_.assign(clearWords_ * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels_.data() + size_t(y) * size_t(width) * 4;
        uint32_t first;
        std::memcpy(&first, row, 4);
        bool clear = true, opaque = true, uniform = true;
        for (int x = 0; x < width; ++x) {
            uint32_t px;
            std::memcpy(&px, row + size_t(x) * 4, 4);
            const uint8_t a = row[size_t(x) * 4 + 3];
            clear = clear && a == 0;
            opaque = opaque && a == 255;
            uniform = uniform && px == first;
        }
        uint64_t* clearBits = clearBlocks_.data() + size_t(y) * clearWords_;
        for (int b = 0; b < blocks; ++b) {
            bool blockClear = true;
            for (int x = b * kClearBlock; x < std::min(width, (b + 1) * kClearBlock); ++x)
                blockClear = blockClear && row[size_t(x) * 4 + 3] == 0;
            if (blockClear) clearBits[b / 64] |= uint64_t(1) << (b % 64);
        }
        RowInfo& info = rows_[size_t(y)];
        info.flags = uint8_t((clear ? RowInfo::kClear : 0) | (opaque ? RowInfo::kOpaque : 0) |
                             (uniform ? RowInfo::kUniform : 0));
        info.color = uniform ? first : 0;
        opaque_ = opaque_ && opaque;
    }
    return true;
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    Image img;
    if (!ImageIO::load(fullPath, img)) return false;
    if (!initWithPixels(img.width, img.height, std::move(img.rgba))) return false;
    path_ = fullPath;
    return true;
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
