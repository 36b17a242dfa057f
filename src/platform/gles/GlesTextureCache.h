#pragma once
// The GPU copies of the engine's textures: each texture's pixels are uploaded once, when it
// is first drawn, and kept while it is drawn; a copy not drawn for a while (its texture was
// dropped from the engine's texture cache, or a label changed its text) is deleted. Keyed by
// the texture's content id, so a copy is never stale. Needs the GL context current.
#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {
class Texture2D;
}

namespace gles {

class GlesTextureCache {
public:
    GlesTextureCache();
    ~GlesTextureCache();
    GlesTextureCache(const GlesTextureCache&) = delete;
    GlesTextureCache& operator=(const GlesTextureCache&) = delete;

    // The GL texture of `texture` with its filter and wrap modes set (0 when it cannot be
    // uploaded); binds it to the current texture unit.
    GLuint bind(const engine::Texture2D& texture);
    // A 1 x 1 white texture for the quads without one; binds it.
    GLuint bindWhite();
    // Starts a frame; every `kSweepFrames` frames deletes the copies not drawn since the last
    // sweep.
    void beginFrame();
    size_t size() const { return entries_.size(); }
    size_t uploads() const { return uploads_; }
    // Deletes every copy (the context is about to go).
    void clear();

    static constexpr uint32_t kSweepFrames = 120;
    // Textures wider or higher than the GL limit are not drawn (the software renderer has no
    // such limit).
    GLint maxSize() const { return maxSize_; }

private:
    struct Entry {
        GLuint name = 0;
        GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        uint32_t lastFrame = 0;
    };
    Entry* upload(const engine::Texture2D& texture);

    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t lastId_ = 0;
    Entry* last_ = nullptr;
    GLuint white_ = 0;
    GLint maxSize_ = 0;
    uint32_t frame_ = 0;
    size_t uploads_ = 0;
};

}  // namespace gles
