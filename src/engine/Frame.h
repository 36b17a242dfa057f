#pragma once
// An RGBA8 picture, rows top to bottom: what the software renderer draws into.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    void resize(int w, int h);
    void clear(const Color4B& c);
    // Clears rows [y0, y1) only.
    void clearRows(const Color4B& c, int y0, int y1);
    Color4B pixel(int x, int y) const;
    bool savePNG(const std::string& path) const;
};

}  // namespace engine
