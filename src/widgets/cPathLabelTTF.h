#pragma once
// The TTF label texts use, with direct access to the z-order and size it renders with.
#include <string>

#include "engine/Label.h"

class cPathLabelTTF : public engine::Label {
public:
    // Null when the font cannot be opened.
    static cPathLabelTTF* create(const std::string& text, const std::string& fontFile, float size,
                                 const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                 engine::TextVAlignment vAlignment);

    void setPathGlobalZOrder(float z) { setGlobalZOrder(z); }
    void setTextSize(float size) { setFontSize(size); }
};
