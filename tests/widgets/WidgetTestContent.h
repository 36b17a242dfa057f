#pragma once
// Content the widget tests read: the game's content folder, a TTF font from it and a tiny
// bitmap font of white boxes kept with the tests.
#include <string>

#include "engine/FileUtils.h"

inline const std::string kTtf = std::string(EGG_SOURCE_DIR) + "/content/hd/fonts/DejaVuSans.ttf";
inline const std::string kFnt = std::string(EGG_SOURCE_DIR) + "/tests/widgets/data/eggtiny.fnt";

inline void useTestContent() {
    engine::FileUtils::getInstance().setContentRoot(std::string(EGG_SOURCE_DIR) + "/content");
}
