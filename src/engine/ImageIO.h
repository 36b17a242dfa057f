#pragma once
// Reading and writing image files (PNG and what the decoder understands) as RGBA8 pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel
};

class ImageIO {
public:
    // Largest image decoded: a side and a pixel count (16 M pixels, 64 MB decoded). The
    // biggest shipped texture has about 1 M pixels.
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(4096) * 4096;
    static bool sizeAllowed(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               int64_t(width) * height <= kMaxPixels;
    }
    // The size an image file's header claims, without decoding it.
    static bool readSize(const std::string& path, int& width, int& height);
    // Decodes an image file into RGBA8; false (and `out` untouched) when it cannot be read or
    // its size is beyond the limits.
    static bool load(const std::string& path, Image& out);
    static bool decode(const uint8_t* data, size_t size, Image& out);
    // Writes RGBA8 pixels as a PNG file; false when the file cannot be written.
    static bool savePNG(const std::string& path, int width, int height, const uint8_t* rgba);
};

}  // namespace engine
