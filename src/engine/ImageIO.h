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
    // Decodes an image file into RGBA8; false (and `out` untouched) when it cannot be read.
    static bool load(const std::string& path, Image& out);
    static bool decode(const uint8_t* data, size_t size, Image& out);
    // Writes RGBA8 pixels as a PNG file; false when the file cannot be written.
    static bool savePNG(const std::string& path, int width, int height, const uint8_t* rgba);
};

}  // namespace engine
