#pragma once
// A text node drawn from a bitmap font: an AngelCode text .fnt file with its PNG pages.
// Default anchor (0.5, 0.5).
#include <string>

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

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void layout();

    std::string text_;
    std::string fntFile_;
    float width_ = 0.f;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    BMFont* font_ = nullptr;  // shared, owned by the font cache
};

}  // namespace engine
