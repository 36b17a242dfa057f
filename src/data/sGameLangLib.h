#pragma once
// One localized text record: what replaces a text widget's words (and, when asked, its size
// and position) in one language.
#include <cstdint>
#include <string>

#include "engine/Types.h"

struct sGameLangLib {
    engine::Vec2 position;
    std::string font;
    uint32_t size = 0;
    std::string text;
    uint32_t id = 0;
    bool useSize = false;
    bool usePosition = false;
};
