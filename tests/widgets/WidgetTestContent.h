#pragma once
// Content the widget tests read: the game's content folder, a TTF font from it and a tiny
// bitmap font of white boxes kept with the tests.
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

inline const std::string kTtf = std::string(EGG_SOURCE_DIR) + "/content/hd/fonts/DejaVuSans.ttf";
inline const std::string kFnt = std::string(EGG_SOURCE_DIR) + "/tests/widgets/data/eggtiny.fnt";

inline void useTestContent() {
    engine::FileUtils::getInstance().setContentRoot(std::string(EGG_SOURCE_DIR) + "/content");
}

// Drops the scene, the pooled objects and the cached textures a test left behind.
inline void releaseTestObjects() {
    engine::Director::getInstance().reset();
    engine::TextureCache::getInstance().removeAll();
}
