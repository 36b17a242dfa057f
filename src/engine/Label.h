#pragma once
// A text node rasterised with FreeType from a TTF file. Default anchor (0.5, 0.5); its
// content size is the size of the rendered text (or the dimensions when set). Lines break
// at "\n"; with a dimension width, long lines also wrap at spaces. The text is drawn in the
// text colour, tinted by the node's colour and opacity.
#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {
class Texture2D;
class FontFace;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // Null when the font cannot be opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    Label();
    ~Label() override;

    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment h, TextVAlignment v);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }
    void setDimensions(const Size& d);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }

    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // The rendered text (white, coverage in alpha); null for an empty string.
    const Texture2D* getTexture() const { return glyphs_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void rebuild();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_;
    Texture2D* glyphs_ = nullptr;  // the rendered text as an alpha texture
    FontFace* face_ = nullptr;     // shared, owned by the face cache
};

}  // namespace engine
