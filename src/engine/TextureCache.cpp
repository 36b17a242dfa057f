#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Texture2D.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    auto* tex = new Texture2D();
    if (!tex->initWithFile(full)) {
        tex->release();
        return nullptr;
    }
    textures_.emplace(full, tex);
    return tex;
}

void TextureCache::removeAll() {
    for (auto& kv : textures_) kv.second->release();
    textures_.clear();
}

}  // namespace engine
