#pragma once
// Textures loaded once per content file, looked up along the search paths.
#include <string>
#include <unordered_map>

namespace engine {
class Texture2D;

class TextureCache {
public:
    static TextureCache& getInstance();
    ~TextureCache();
    // The texture of a content file (null when it cannot be found or decoded). The cache
    // keeps one reference.
    Texture2D* addImage(const std::string& file);
    void removeAll();
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace engine
