#pragma once
// An RGBA8 image in memory with its sampling parameters (filter and wrap).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Texture2D : public Ref {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    struct RowInfo;
    // Everything a texture holds, made without touching the texture: what a file decodes to
    // on any thread (decodeFile()), taken over by initWithDecoded() on the texture's thread.
    struct Decoded;

    Texture2D() = default;
    // Takes RGBA8 pixels, rows top to bottom.
    bool initWithPixels(int width, int height, std::vector<uint8_t> rgba);
    static bool decodePixels(int width, int height, std::vector<uint8_t> rgba, Decoded& out);
    static bool decodeFile(const std::string& fullPath, Decoded& out);
    void initWithDecoded(Decoded&& d, const std::string& path);
    // Decodes a PNG (or any format stb_image reads) file into RGBA8.
    bool initWithFile(const std::string& fullPath);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    const std::string& getPath() const { return path_; }
    // Colour at pixel (x, y), y from the top; outside the image: transparent.
    Color4B pixelAt(int x, int y) const;
    // True when every pixel has alpha 255 (lets the renderer copy instead of blending).
    bool isOpaque() const { return opaque_; }
    // Changes whenever the pixels are set, and no two textures share one: a copy of the
    // pixels elsewhere (on a GPU) keyed by it is never stale. 0 before the pixels are set.
    uint64_t getContentId() const { return contentId_; }

    // What the renderer knows of one texel row, found once when the pixels are set.
    struct RowInfo {
        enum : uint8_t { kClear = 1, kOpaque = 2, kUniform = 4 };
        uint8_t flags = 0;   // every texel transparent / opaque / of one colour
        uint32_t color = 0;  // the colour of a uniform row (R in the low byte)
    };
    // One entry per row, top to bottom (empty before the pixels are set).
    const std::vector<RowInfo>& getRowInfo() const { return rows_; }
    // Blocks of kClearBlock texels of a row that are all transparent: bit (b % 64) of word
    // b / 64 of clearBlocks(y) is set when texels [b * kClearBlock, (b + 1) * kClearBlock)
    // (those inside the row) all have alpha 0.
    static constexpr int kClearBlock = 16;
    const uint64_t* clearBlocks(int y) const { return clearBlocks_.data() + size_t(y) * clearWords_; }
    // The same for blocks whose texels are all of one colour.
    const uint64_t* flatBlocks(int y) const { return flatBlocks_.data() + size_t(y) * clearWords_; }

    void setFilter(Filter minFilter, Filter magFilter) { minFilter_ = minFilter; magFilter_ = magFilter; }
    void setWrap(Wrap s, Wrap t) { wrapS_ = s; wrapT_ = t; }
    Filter getMagFilter() const { return magFilter_; }
    Filter getMinFilter() const { return minFilter_; }
    Wrap getWrapS() const { return wrapS_; }
    Wrap getWrapT() const { return wrapT_; }

    struct Decoded {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        std::vector<RowInfo> rows;
        std::vector<uint64_t> clearBlocks, flatBlocks;
        size_t clearWords = 0;
        bool opaque = false;
    };

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<RowInfo> rows_;
    std::vector<uint64_t> clearBlocks_, flatBlocks_;
    size_t clearWords_ = 0;
    std::string path_;
    bool opaque_ = false;
    uint64_t contentId_ = 0;
    Filter minFilter_ = Filter::Linear, magFilter_ = Filter::Linear;
    Wrap wrapS_ = Wrap::Clamp, wrapT_ = Wrap::Clamp;
};

}  // namespace engine
