#pragma once
// A text node drawn from a bitmap font: an AngelCode text .fnt file with its PNG pages.
// Default anchor (0.5, 0.5). Lines break at "\n"; with a positive width, long lines also
// wrap at spaces and the lines are aligned within that width (the content width), otherwise
// within the longest line. Glyphs are tinted by the node's colour and opacity.
#include <string>
#include <vector>

#include "engine/Label.h"

namespace engine {

class BMFont;

class LabelBMFont : public Node {
public:
    // Null when the font file cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               float width = 0.f, TextHAlignment = TextHAlignment::Left);
    LabelBMFont();
    ~LabelBMFont() override;

    bool initWithString(const std::string& text, const std::string& fntFile, float width, TextHAlignment h);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }

    void setWidth(float width);
    void setAlignment(TextHAlignment h);
    size_t getGlyphQuadCount() const { return quads_.size(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct GlyphQuad {
        Rect box;   // node space, y up
        Vec2 uv[4]; // BL, BR, TL, TR
        const Texture2D* page = nullptr;
    };
    void layout();

    std::string text_;
    std::string fntFile_;
    float width_ = 0.f;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    BMFont* font_ = nullptr;  // shared, owned by the font cache
    std::vector<GlyphQuad> quads_;
};

}  // namespace engine
