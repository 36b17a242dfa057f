#pragma once
// A TrueType font opened with FreeType, shared by every label that uses the file, with a
// cache of rendered glyphs per pixel size.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace {
public:
    struct Glyph {
        int left = 0, top = 0;  // bitmap offset from the pen position (top: up from the baseline)
        int width = 0, height = 0;
        int advance = 0;        // pixels
        std::vector<uint8_t> alpha;  // width * height coverage values
    };
    struct Metrics {
        int ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender <= 0
    };

    // The face of a font file (full path, read through FileUtils); null when FreeType cannot
    // open it.
    static FontFace* get(const std::string& fullPath);
    // Closes every face (between tests).
    static void closeAll();

    ~FontFace();
    Metrics metrics(int pixelSize);
    // The glyph of a code point at a pixel size; null when the face cannot render it.
    const Glyph* glyph(uint32_t codePoint, int pixelSize);
    // True when the face has its own glyph for a code point (not the missing-glyph box).
    bool hasGlyph(uint32_t codePoint) const;
    // Width in pixels of one line of code points at a size, as a label lays it out.
    int lineWidth(const std::vector<uint32_t>& codePoints, int pixelSize);
    // Horizontal kerning between two code points, in pixels.
    int kerning(uint32_t left, uint32_t right, int pixelSize);

private:
    FontFace() = default;
    bool setSize(int pixelSize);

    void* face_ = nullptr;  // FT_Face
    std::vector<uint8_t> data_;  // the font file, read by the face as long as it lives
    int size_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace engine
