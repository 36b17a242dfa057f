// Bitmap font descriptions (.fnt text); pages resolve next to the shipped font.
#include <string>

#include "FuzzStage.h"
#include "engine/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStage::get();
    engine::BMFont font;
    if (font.parse(std::string(reinterpret_cast<const char*>(data), size), EGG_SOURCE_DIR "/content/hd/fonts/")) {
        font.glyph('A');
        font.kerning('A', 'V');
        font.page(0);
    }
    return 0;
}
