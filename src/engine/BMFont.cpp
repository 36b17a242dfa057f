/*
 * Loads bitmap fonts from text .fnt files and keeps them in a process-wide cache keyed by full
 * path. get() returns the cached font or reads the file and passes its text to parse(), which has
 * splitLine cut each line into a tag and values and fills the metrics, pages, glyphs and kernings
 * from them. Only a font that parse() accepts enters the cache, so a failed load is tried again on
 * the next call. Each font retains its page textures and releases them in its destructor.
 */
#include "engine/BMFont.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// The map holds pointers, so a font handed out by get() stays where it is when the map grows.
std::unordered_map<std::string, std::unique_ptr<BMFont>>& cache() {
    static std::unordered_map<std::string, std::unique_ptr<BMFont>> fonts;
    return fonts;
}

// One line of a .fnt file: a tag followed by key=value pairs (values may be quoted).
struct FntLine {
    std::string tag;
    std::unordered_map<std::string, std::string> values;

    int getInt(const char* key, int def = 0) const {
        auto it = values.find(key);
        if (it == values.end() || it->second.empty()) return def;
        char* end = nullptr;
        // Reads the leading number, so "12px" gives 12, while text with no number gives def. The
        // bounds below are applied while the value is still a long, before it is narrowed to int.
        const long v = std::strtol(it->second.c_str(), &end, 10);
        if (end == it->second.c_str()) return def;
        if (v > 1000000) return 1000000;
        if (v < -1000000) return -1000000;
        return int(v);
    }
    std::string getString(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

FntLine splitLine(const std::string& line) {
    FntLine out;
    size_t i = 0;
    auto skipSpace = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag += line[i++];
    // Each turn moves i forward, so the loop ends even on odd input: for "=5" the sign and the
    // value are consumed, then dropped because the key is empty. A key given twice keeps its last
    // value.
    while (true) {
        skipSpace();
        if (i >= line.size()) break;
        std::string key;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key += line[i++];
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            // A quoted value may hold spaces, as file names do; without a closing quote it takes
            // the rest of the line.
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"') value += line[i++];
                if (i < line.size()) ++i;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value += line[i++];
            }
        }
        if (!key.empty()) out.values[key] = value;
    }
    return out;
}

}  // namespace

BMFont* BMFont::get(const std::string& file) {
    if (file.empty()) return nullptr;
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) return nullptr;
    auto& fonts = cache();
    auto it = fonts.find(full);
    if (it != fonts.end()) return it->second.get();
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getDataFromFile(full, bytes)) return nullptr;
    const size_t slash = full.find_last_of('/');
    // Page files are looked up beside the font: "fonts/a.fnt" gives "fonts/".
    const std::string dir = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    std::unique_ptr<BMFont> font(new BMFont());
    // On failure the unique_ptr destroys the half-read font, which releases the pages it had
    // already retained.
    if (!font->parse(std::string(bytes.begin(), bytes.end()), dir)) return nullptr;
    // Taken before the move below, which leaves font empty.
    BMFont* raw = font.get();
    fonts.emplace(full, std::move(font));
    return raw;
}

// Destroys the cached fonts, so pointers got earlier from get() or glyph() must not be used
// afterwards.
void BMFont::clearCache() { cache().clear(); }

BMFont::~BMFont() {
    for (Texture2D* t : pages_)
        if (t) t->release();
}

bool BMFont::parse(const std::string& text, const std::string& dir) {
    std::istringstream in(text);
    std::string raw;
    bool common = false;
    while (std::getline(in, raw)) {
        const FntLine line = splitLine(raw);
        if (line.tag == "common") {
            lineHeight_ = line.getInt("lineHeight");
            base_ = line.getInt("base");
            common = lineHeight_ > 0;
        } else if (line.tag == "page") {
            const int id = line.getInt("id", -1);
            const std::string file = line.getString("file");
            // The upper bound on id keeps pages_ at 256 slots or fewer, whatever the file says.
            if (id < 0 || id > 255 || file.empty()) return false;
            Texture2D* tex = TextureCache::getInstance().addImage(dir + file);
            if (!tex) return false;
            // Retained before the old texture of the slot is released, so a page line repeated
            // with the same texture cannot free it in between.
            tex->retain();
            // Pages may come in any order: id 2 first makes three slots, with 0 and 1 null until
            // their own lines fill them. A slot still null at the end fails the font.
            if (pages_.size() <= size_t(id)) pages_.resize(size_t(id) + 1, nullptr);
            if (pages_[size_t(id)]) pages_[size_t(id)]->release();
            pages_[size_t(id)] = tex;
        } else if (line.tag == "char") {
            const int id = line.getInt("id", -1);
            if (id < 0) continue;
            Glyph g;
            g.x = line.getInt("x");
            g.y = line.getInt("y");
            g.width = line.getInt("width");
            g.height = line.getInt("height");
            g.xoffset = line.getInt("xoffset");
            g.yoffset = line.getInt("yoffset");
            g.xadvance = line.getInt("xadvance");
            g.page = line.getInt("page");
            // A glyph with a negative size is left out, but the rest of the font still loads.
            if (g.width < 0 || g.height < 0) continue;
            glyphs_[uint32_t(id)] = g;
        } else if (line.tag == "kerning") {
            const int a = line.getInt("first", -1), b = line.getInt("second", -1);
            if (a < 0 || b < 0) continue;
            // The pair is packed into one key with the first character in the high 32 bits, so 65
            // then 86 and 86 then 65 are separate entries. kerning() must build its key the same
            // way.
            kernings_[(uint64_t(uint32_t(a)) << 32) | uint32_t(b)] = line.getInt("amount");
        }
    }
    if (!common || pages_.empty()) return false;
    for (Texture2D* t : pages_)
        if (!t) return false;
    return true;
}

const BMFont::Glyph* BMFont::glyph(uint32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings_.find((uint64_t(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

Texture2D* BMFont::page(int index) const {
    // parse() stores a glyph's page number unchecked, so one that names no page ends here as null,
    // which callers must expect.
    if (index < 0 || size_t(index) >= pages_.size()) return nullptr;
    return pages_[size_t(index)];
}

}  // namespace engine
