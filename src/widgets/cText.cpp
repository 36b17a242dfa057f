/*
 * Keeps the text settings in fields and treats the labels as disposable views that can be rebuilt
 * from them. loadXML and createFromCText fill the fields and create the labels; the setters store
 * a value first and then pass it to whichever labels exist. Becoming visible runs localize, which
 * may replace words, font, size and position and rebuild the TTF label alone.
 */
#include "widgets/cText.h"

#include <sstream>

#include "data/cLocalize.h"
#include "widgets/cPathLabelTTF.h"
#include "data/cXmlNode.h"
#include "engine/LabelBMFont.h"

cText* cText::create() {
    cText* t = new cText();
    t->autorelease();
    return t;
}

cText::cText() = default;

cText::~cText() = default;  // the labels are children, released with the node

// Default stream precision keeps six significant digits, so 1234567 becomes 1.23457e+06.
std::string cText::formatNumber(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

bool cText::loadXML(cXmlNode* textElement) {
    if (!textElement) return false;
    textElement->getAtribute(ttfFont, "Ttf");
    textElement->getAtribute(fntFont, "Fnt");
    textElement->getAtribute(string, "Text");
    textElement->getAtribute(fontSize, "Size");
    textElement->getAtribute(pos, "Pos");
    textElement->getAtribute(color, "Color");
    textElement->getAtribute(zSort, "ZSort");
    textElement->getAtribute(rotate, "Rotate");
    textElement->getAtribute(anchor, "Anchor");
    // The flag, not the id's value, marks a text as localised, so an id of 0 is usable.
    if (textElement->getAtribute(localizeId, "Id_localize")) hasLocalizeId = true;
    createLabels(!ttfFont.empty(), !fntFont.empty());
    return true;
}

// Old labels go first, so loading or copying again replaces them instead of stacking a second set.
void cText::createLabels(bool ttf, bool fnt) {
    removeTtfLabel();
    removeFntLabel();
    if (ttf) createTtfLabel();
    if (fnt) createFntLabel();
}

void cText::createTtfLabel() {
    ttfLabel = cPathLabelTTF::create(string, ttfFont, static_cast<float>(fontSize), engine::Size(),
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    // A failed creation leaves the pointer null, which the setters and the remove methods check
    // for.
    if (!ttfLabel) return;
    ttfLabel->setPosition(pos);
    ttfLabel->setAnchorPoint(anchor);
    ttfLabel->setColor(color);
    ttfLabel->setLocalZOrder(static_cast<int>(zSort));
    // The node takes the same order as its label, since local order only sorts among siblings. The
    // cast drops the fraction: 2.7 sorts locally as 2, while the path order below gets 2.7.
    setLocalZOrder(static_cast<int>(zSort));
    ttfLabel->setPathGlobalZOrder(zSort);
    ttfLabel->setString(string);
    ttfLabel->setRotation(rotate);
    addChild(ttfLabel);
}

void cText::createFntLabel() {
    fntLabel = engine::LabelBMFont::create(string, fntFont, 0.f, engine::TextHAlignment::Left);
    if (!fntLabel) return;
    fntLabel->setPosition(pos);
    fntLabel->setAnchorPoint(anchor);
    fntLabel->setColor(color);
    fntLabel->setLocalZOrder(static_cast<int>(zSort));
    setLocalZOrder(static_cast<int>(zSort));
    fntLabel->setGlobalZOrder(zSort);
    fntLabel->setVisible(true);
    fntLabel->setString(string);
    fntLabel->setRotation(rotate);
    addChild(fntLabel);
}

void cText::removeTtfLabel() {
    if (!ttfLabel) return;
    // The parent's reference keeps the label alive, so the pointer must be cleared after removal.
    removeChild(ttfLabel);
    ttfLabel = nullptr;
}

void cText::removeFntLabel() {
    if (!fntLabel) return;
    removeChild(fntLabel);
    fntLabel = nullptr;
}

void cText::applyText() {
    if (ttfLabel) ttfLabel->setString(string);
    if (fntLabel) fntLabel->setString(string);
}

void cText::setText(const std::string& text) {
    // Stored even when there is no label, so one created later starts with the current words.
    string = text;
    applyText();
}
void cText::setText(int value) { setText(std::to_string(value)); }
void cText::setText(float value) { setText(formatNumber(value)); }

void cText::setPlusText(const std::string& text) { setText(string + text); }
// Appends digits and does no arithmetic: "5" plus 3 gives "53".
void cText::setPlusText(int value) { setPlusText(std::to_string(value)); }
void cText::setPlusText(float value) { setPlusText(formatNumber(value)); }

// The field is updated along with the labels because a rebuild takes its position from there.
void cText::setTxtPos(const engine::Vec2& position) {
    pos = position;
    if (ttfLabel) ttfLabel->setPosition(pos);
    if (fntLabel) fntLabel->setPosition(pos);
}

void cText::setAnchorPoint(const engine::Vec2& a) {
    anchor = a;
    if (ttfLabel) ttfLabel->setAnchorPoint(anchor);
    if (fntLabel) fntLabel->setAnchorPoint(anchor);
}

void cText::setLabelsOpacity(uint8_t opacity) {
    if (ttfLabel) ttfLabel->setOpacity(opacity);
    if (fntLabel) fntLabel->setOpacity(opacity);
}

void cText::createFromCText(cText* source) {
    if (!source || source == this) return;
    ttfFont = source->ttfFont;
    fntFont = source->fntFont;
    string = source->string;
    fontSize = source->fontSize;
    pos = source->pos;
    color = source->color;
    zSort = source->zSort;
    rotate = source->rotate;
    anchor = source->anchor;
    // Goes by the labels the source really has, not by its font names, so a source whose TTF label
    // was dropped yields a copy without one.
    createLabels(source->ttfLabel != nullptr, source->fntLabel != nullptr);
}

void cText::setVisible(bool visible) {
    engine::Layer::setVisible(visible);
    // Runs on every call with true, even if the node was already visible; localize itself returns
    // early when the language is unchanged.
    if (visible) localize();
}

void cText::localize() {
    cLocalize* loc = cLocalize::m_this;
    if (!hasLocalizeId || !loc || localizedLang == loc->getCurLang()) return;
    // Recorded before the lookup, so a missing record is not searched for again until the language
    // changes. Text set later by setText also stays until then.
    localizedLang = loc->getCurLang();
    sGameLangLib entry;
    if (!loc->getNewString(&entry, localizeId)) {
        // No words for this language: the text is blanked and its TTF label dropped; a
        // bitmap-font label keeps showing the words of the content file.
        string.clear();
        removeTtfLabel();
        return;
    }
    string = entry.text;
    // Taken even when empty, in which case no TTF label is created below.
    ttfFont = entry.font;
    if (entry.useSize) fontSize = static_cast<int>(entry.size);
    if (entry.usePosition) pos = entry.position;
    // The TTF label is rebuilt with the record's font, size and position, so the localised
    // words are what the player sees; the bitmap-font label is left as it is.
    removeTtfLabel();
    if (!ttfFont.empty()) createTtfLabel();
}

std::string cText::localizedWords(int id, const std::string& fallback) {
    cLocalize* loc = cLocalize::m_this;
    sGameLangLib entry;
    if (!loc || !loc->getNewString(&entry, id)) return fallback;
    // Compares whole sizes: a record size of 24.6 against a fontSize of 24 counts as equal and
    // causes no rebuild.
    const bool sized = entry.useSize && static_cast<int>(entry.size) != fontSize;
    if ((!entry.font.empty() && entry.font != ttfFont) || sized) {
        // An empty record font keeps the current one, unlike in localize.
        if (!entry.font.empty()) ttfFont = entry.font;
        if (sized) fontSize = static_cast<int>(entry.size);
        // Font and size are given to the label at creation, so a change needs a new one. It shows
        // the old string until the caller sets the returned words; without a TTF label only the
        // fields change.
        if (ttfLabel) {
            removeTtfLabel();
            createTtfLabel();
        }
    }
    return entry.text;
}
