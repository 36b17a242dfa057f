#include "engine/Texture2D.h"

#include "engine/FileUtils.h"
#include "engine/ImageIO.h"

namespace engine {

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    opaque_ = true;
    for (size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 255) {
            opaque_ = false;
            break;
        }
    }
    return true;
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    // Through the file utilities, so that content kept in an app's package is read too.
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getDataFromFile(fullPath, bytes) || bytes.empty()) return false;
    Image img;
    if (!ImageIO::decode(bytes.data(), bytes.size(), img)) return false;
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
