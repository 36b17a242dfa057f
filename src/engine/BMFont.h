#pragma once
// A bitmap font read from an AngelCode text .fnt file with its PNG pages. Fonts are read
// once per file and shared.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture2D;

class BMFont {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels, origin top-left
        int xoffset = 0, yoffset = 0;             // from the pen position and the line top
        int xadvance = 0;
        int page = 0;
    };

    // The font of a .fnt file (a content path or a full path); null when the file or one of
    // its pages cannot be read, or it lacks the "common" line.
    static BMFont* get(const std::string& file);
    // Forgets every font (between tests, when no label uses them any more).
    static void clearCache();

    // Parses .fnt text; pages are loaded relative to `dir` (with a trailing "/").
    bool parse(const std::string& text, const std::string& dir);
    ~BMFont();

    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    const Glyph* glyph(uint32_t id) const;
    int kerning(uint32_t first, uint32_t second) const;
    Texture2D* page(int index) const;
    size_t glyphCount() const { return glyphs_.size(); }

private:
    int lineHeight_ = 0, base_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
    std::vector<Texture2D*> pages_;
};

}  // namespace engine
