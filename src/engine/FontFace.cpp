/*
 * Opens font files through FreeType once per path and renders glyphs on demand, caching them by
 * code point and pixel size. A static library object owns the faces, and each face owns its file
 * bytes. A FreeType face has one current size, so metrics, glyph rendering and kerning set it
 * before asking for values.
 */
#include "engine/FontFace.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "engine/FileUtils.h"

namespace engine {

namespace {

struct Library {
    FT_Library lib = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        // Faces must close before the library does: FT_Done_FreeType destroys those still open,
        // and the FontFace destructors would then close them a second time.
        faces.clear();
        if (lib) FT_Done_FreeType(lib);
    }
};

Library& library() {
    static Library l;
    return l;
}

FT_Face ft(void* f) { return static_cast<FT_Face>(f); }

}  // namespace

FontFace* FontFace::get(const std::string& fullPath) {
    Library& l = library();
    if (!l.lib || fullPath.empty()) return nullptr;
    auto it = l.faces.find(fullPath);
    if (it != l.faces.end()) return it->second.get();
    // A memory face over the file's bytes (kept as long as the face): the font may live in an
    // app's package rather than on the disk.
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getDataFromFile(fullPath, bytes) || bytes.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(l.lib, bytes.data(), FT_Long(bytes.size()), 0, &face) != 0 || !face) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    std::unique_ptr<FontFace> f(new FontFace());
    f->face_ = face;
    f->data_ = std::move(bytes);  // a vector's move keeps its buffer where it is
    FontFace* raw = f.get();
    l.faces.emplace(fullPath, std::move(f));
    return raw;
}

// Pointers from get() and the glyphs they handed out dangle after this; the library stays open, so
// fonts can be loaded again.
void FontFace::closeAll() { library().faces.clear(); }

FontFace::~FontFace() {
    if (face_) FT_Done_Face(ft(face_));
}

bool FontFace::setSize(int pixelSize) {
    if (pixelSize == size_) return true;
    if (FT_Set_Pixel_Sizes(ft(face_), 0, FT_UInt(pixelSize)) != 0) return false;
    size_ = pixelSize;
    return true;
}

FontFace::Metrics FontFace::metrics(int pixelSize) {
    Metrics m;
    if (!setSize(pixelSize)) return m;
    const FT_Size_Metrics& sm = ft(face_)->size->metrics;
    // FreeType gives 1/64 pixels. Adding 63 rounds up, so 641 becomes 11; the bare shift rounds
    // the descender down, so -130 becomes -3.
    m.ascender = int((sm.ascender + 63) >> 6);
    m.descender = int(sm.descender >> 6);
    m.lineHeight = int((sm.height + 63) >> 6);
    if (m.lineHeight < m.ascender - m.descender) m.lineHeight = m.ascender - m.descender;
    return m;
}

const FontFace::Glyph* FontFace::glyph(uint32_t codePoint, int pixelSize) {
    // Size in the upper 32 bits, code point in the lower: 65 at size 1 gives 4294967361.
    const uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | codePoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    if (!setSize(pixelSize)) return nullptr;
    FT_Face f = ft(face_);
    // A code point the font lacks yields index 0, so the missing-glyph box is rendered and cached
    // for it.
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot slot = f->glyph;
    // An empty bitmap, as for a space, passes whatever its mode, because its advance is still
    // needed.
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.width > 0) return nullptr;
    Glyph g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.height = int(slot->bitmap.rows);
    g.advance = int((slot->advance.x + 32) >> 6);
    g.alpha.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        // Source rows are pitch bytes apart, which may include padding; the copy packs them at
        // exactly width bytes.
        const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
        for (int x = 0; x < g.width; ++x) g.alpha[size_t(y) * size_t(g.width) + size_t(x)] = row[x];
    }
    // Rehashing an unordered_map does not move its elements, so the returned pointer stays valid
    // as later glyphs are added.
    return &glyphs_.emplace(key, std::move(g)).first->second;
}

int FontFace::kerning(uint32_t left, uint32_t right, int pixelSize) {
    FT_Face f = ft(face_);
    if (!FT_HAS_KERNING(f) || !setSize(pixelSize)) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return int(k.x >> 6);
}

}  // namespace engine

namespace engine {

bool FontFace::hasGlyph(uint32_t codePoint) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), codePoint) != 0;
}

int FontFace::lineWidth(const std::vector<uint32_t>& cps, int px) {
    int pen = 0, right = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (i > 0) pen += kerning(cps[i - 1], cps[i], px);
        const Glyph* g = glyph(cps[i], px);
        if (!g) continue;
        // Ink can reach past the advance: with pen 10, left 1, width 12 and advance 11, the ink
        // ends at 23 but the pen at 21, so the line measures 23.
        right = std::max(right, pen + g->left + g->width);
        pen += g->advance;
    }
    return std::max(pen, right);
}

}  // namespace engine
