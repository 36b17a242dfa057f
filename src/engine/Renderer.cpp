// Frame storage and command collection; the rasteriser replaces the flat fill below.
#include "engine/Renderer.h"

#include <algorithm>

#include "engine/Node.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

void Frame::resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
}

void Frame::clear(const Color4B& c) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
}

Color4B Frame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool Frame::savePNG(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

void Renderer::begin(const AffineTransform& designToFrame) {
    designToFrame_ = designToFrame;
    commands_.clear();
}

void Renderer::addQuad(const QuadCommand& cmd) {
    commands_.push_back(cmd);
    commands_.back().order = uint32_t(commands_.size());
}

void Renderer::render(Frame& frame, const Color4B& clear) {
    frame.clear(clear);
    sorted_.resize(commands_.size());
    for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [this](uint32_t a, uint32_t b) { return commands_[a].globalZ < commands_[b].globalZ; });
    for (uint32_t i : sorted_) rasterise(frame, commands_[i]);
}

void Renderer::renderScene(Node* scene, Frame& frame, const AffineTransform& designToFrame, const Color4B& clear) {
    begin(designToFrame);
    if (scene) scene->visit(*this, AffineTransform::identity());
    render(frame, clear);
}

void Renderer::rasterise(Frame& frame, const QuadCommand& cmd) const {}

}  // namespace engine
