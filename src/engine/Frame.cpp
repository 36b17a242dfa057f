/*
 * Sizes, fills, reads and saves a pixel buffer. Rows are packed at width * 4 bytes, which the
 * offset calculations rely on, so the dimensions and the buffer must change together through
 * resize.
 */
#include "engine/Frame.h"

#include <algorithm>
#include <cstring>

#include "engine/ImageIO.h"

namespace engine {

void Frame::resize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    rgba.resize(size_t(width) * size_t(height) * 4);
}

void Frame::clear(const Color4B& c) { clearRows(c, 0, height); }

void Frame::clearRows(const Color4B& c, int y0, int y1) {
    y0 = std::clamp(y0, 0, height);
    // Clamping from y0 upward turns a reversed range into an empty one.
    y1 = std::clamp(y1, y0, height);
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    uint8_t* p = rgba.data() + size_t(y0) * size_t(width) * 4;
    const size_t n = size_t(y1 - y0) * size_t(width);
    if (n == 0) return;
    // Four equal bytes, such as transparent black, can be filled by a single memset.
    if (px[0] == px[1] && px[0] == px[2] && px[0] == px[3]) {
        std::memset(p, px[0], n * 4);
        return;
    }
    // Doubling copies: one pixel, then the filled part onto the rest.
    std::memcpy(p, px, 4);
    size_t done = 1;
    while (done < n) {
        // For 5 pixels, done goes 1, 2, 4, 5. k never exceeds the filled part, so source and
        // destination do not overlap, as memcpy requires.
        const size_t k = std::min(done, n - done);
        std::memcpy(p + done * 4, p, k * 4);
        done += k;
    }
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

}  // namespace engine
