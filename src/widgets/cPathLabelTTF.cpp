/*
 * Builds the label in two phases and returns it autoreleased, so a caller that wants to keep it
 * must retain it or give it a parent.
 */
#include "widgets/cPathLabelTTF.h"

cPathLabelTTF* cPathLabelTTF::create(const std::string& text, const std::string& fontFile, float size,
                                     const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                     engine::TextVAlignment vAlignment) {
    cPathLabelTTF* label = new cPathLabelTTF();
    if (!label->initWithTTF(text, fontFile, size, dimensions, hAlignment, vAlignment)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}
