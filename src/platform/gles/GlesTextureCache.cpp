/*
 * Keeps one GL texture for each content id in entries_, plus a white texel held outside the map.
 * bind() looks for a copy first in the last one used, then in the map, and uploads only when both
 * miss; it then stamps the copy with the frame number and sends the sampling modes that changed.
 * beginFrame() advances that number and deletes copies whose stamp has grown old. last_ points
 * into the map, so whatever erases entries must also reset it.
 */
#include "platform/gles/GlesTextureCache.h"

#include "engine/Texture2D.h"

namespace gles {

using engine::Texture2D;

GlesTextureCache::GlesTextureCache() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
    entries_.reserve(256);
}

GlesTextureCache::~GlesTextureCache() { clear(); }

void GlesTextureCache::clear() {
    for (auto& kv : entries_) glDeleteTextures(1, &kv.second.name);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
    last_ = nullptr;
    lastId_ = 0;
}

void GlesTextureCache::beginFrame() {
    ++frame_;
    // Unused copies go 120 to 239 frames after their last use: the sweep at frame 240 deletes one
    // last drawn in frame 120, while one drawn in frame 121 stays until the sweep at 360.
    if (frame_ % kSweepFrames != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastFrame >= kSweepFrames) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // The sweep may have erased the entry last_ points to, so the next bind() has to search the
    // map again.
    last_ = nullptr;
    lastId_ = 0;
}

GlesTextureCache::Entry* GlesTextureCache::upload(const Texture2D& texture) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    // Refused before a GL name is made, so nothing is cached and bind() returns 0 with the
    // previous shortcut intact.
    if (w <= 0 || h <= 0 || w > maxSize_ || h > maxSize_) return nullptr;
    Entry e;
    glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    // A row of 4-byte texels is a multiple of 4 for every width, so the tightly packed pixels need
    // no row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.getPixels().data());
    ++uploads_;
    // The pointer returned is to the map's own copy, not to the local e. Its modes are still 0,
    // which matches no GL mode, so bind() sets all four on first use; without that the default
    // minifying filter would want mipmaps.
    return &entries_.emplace(texture.getContentId(), e).first->second;
}

GLuint GlesTextureCache::bind(const Texture2D& texture) {
    const uint64_t id = texture.getContentId();
    Entry* e = nullptr;
    if (id == lastId_ && last_) {
        e = last_;
        // Bound again even on a repeat, because bindWhite() may have bound its texture since
        // without touching last_.
        glBindTexture(GL_TEXTURE_2D, e->name);
    } else {
        auto it = entries_.find(id);
        if (it != entries_.end()) {
            e = &it->second;
            glBindTexture(GL_TEXTURE_2D, e->name);
        } else {
            e = upload(texture);  // binds it
            if (!e) return 0;
        }
        // (Entries stay where they are while the map holds them: unordered_map nodes do not move.)
        last_ = e;
        lastId_ = id;
    }
    e->lastFrame = frame_;
    const auto filter = [](Texture2D::Filter f) { return GLint(f == Texture2D::Filter::Linear ? GL_LINEAR : GL_NEAREST); };
    const auto wrap = [](Texture2D::Wrap m) { return GLint(m == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE); };
    const GLint minF = filter(texture.getMinFilter()), magF = filter(texture.getMagFilter());
    const GLint ws = wrap(texture.getWrapS()), wt = wrap(texture.getWrapT());
    if (e->minFilter != minF) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, e->minFilter = minF);
    if (e->magFilter != magF) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, e->magFilter = magF);
    if (e->wrapS != ws) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, e->wrapS = ws);
    if (e->wrapT != wt) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, e->wrapT = wt);
    return e->name;
}

GLuint GlesTextureCache::bindWhite() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return white_;
    }
    glBindTexture(GL_TEXTURE_2D, white_);
    return white_;
}

}  // namespace gles
