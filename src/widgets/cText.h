#pragma once
// A text node with a TTF label, a bitmap-font label, or both, read from a "Text" element.
// Every text operation applies to each label that exists; a label whose font cannot be
// opened is simply not created. Texts with a localisation id take their words from the
// language service when they become visible after the language changed.
#include <string>

#include "engine/Layer.h"
#include "engine/Types.h"

namespace engine {
class LabelBMFont;
}
class cPathLabelTTF;
class cXmlNode;

class cText : public engine::Layer {
public:
    static constexpr int kNotLocalized = 10;

    static cText* create();  // autoreleased
    cText();
    ~cText() override;

    // Reads the attributes of a "Text" element and creates its labels; false for null.
    virtual bool loadXML(cXmlNode* textElement);

    void setText(const std::string& text);
    void setText(int value);
    void setText(float value);
    void setPlusText(const std::string& text);
    void setPlusText(int value);
    void setPlusText(float value);
    const std::string& getText() const { return string; }

    void setTxtPos(const engine::Vec2& position);
    // Anchors the labels (the text node keeps its own anchor).
    void setAnchorPoint(const engine::Vec2& a) override;
    // Opacity of every label (pictures fade their texts with themselves).
    void setLabelsOpacity(uint8_t opacity);

    // Takes fonts, text, size, position, colour, z-order, rotation and anchor from `source`
    // and creates the same kinds of labels.
    void createFromCText(cText* source);

    void setVisible(bool visible) override;

    // For words the code composes: the current language's words of string-table id `id`,
    // with the record's font (and its size, when flagged) taken by this text's TTF label so
    // that they can be drawn; `fallback` (and nothing changed) when the table has no record.
    std::string localizedWords(int id, const std::string& fallback);

    // Decimal text of a number as a stream writes it ("2.5", "3", "0.333333").
    static std::string formatNumber(float value);

    engine::LabelBMFont* fntLabel = nullptr;
    cPathLabelTTF* ttfLabel = nullptr;
    engine::Vec2 pos;
    std::string string;
    std::string ttfFont;
    std::string fntFont;
    int fontSize = 0;
    float zSort = 0.f;
    float rotate = 0.f;
    engine::Color3B color{255, 255, 255};
    engine::Vec2 anchor;
    int localizedLang = kNotLocalized;
    int localizeId = 0;
    bool hasLocalizeId = false;

private:
    void createLabels(bool ttf, bool fnt);
    void createTtfLabel();
    void createFntLabel();
    void removeTtfLabel();
    void removeFntLabel();
    void applyText();
    void localize();
};
