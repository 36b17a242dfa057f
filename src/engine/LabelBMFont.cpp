/*
 * Lays text out as one quad per visible glyph, cut from the font's page textures. layout() splits
 * the decoded text into ranges, sizes the node from them, then walks each range with a pen to fill
 * quads_ in node space. draw() only transforms those quads and adds the current colour and
 * opacity, so a change to text, width or alignment must go through layout(), while a colour change
 * need not.
 */
#include "engine/LabelBMFont.h"

#include <algorithm>

#include "engine/BMFont.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// Sums advances and the kerning between neighbours; ink that overhangs the last advance is not
// counted. A code point without a glyph adds no advance.
int advanceOf(const BMFont& font, const std::vector<uint32_t>& cps, size_t from, size_t to) {
    int pen = 0;
    for (size_t i = from; i < to; ++i) {
        if (i > from) pen += font.kerning(cps[i - 1], cps[i]);
        if (const BMFont::Glyph* g = font.glyph(cps[i])) pen += g->xadvance;
    }
    return pen;
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width, TextHAlignment h) {
    auto* l = new LabelBMFont();
    if (!l->initWithString(text, fntFile, width, h)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelBMFont::LabelBMFont() { setAnchorPoint(Vec2(0.5f, 0.5f)); setContentSize(Size()); }

LabelBMFont::~LabelBMFont() = default;

// A font that cannot be loaded leaves font_ null, and layout() then produces no quads.
bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width, TextHAlignment h) {
    font_ = BMFont::get(fntFile);
    if (!font_) return false;
    fntFile_ = fntFile;
    text_ = text;
    width_ = width;
    hAlign_ = h;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment h) {
    hAlign_ = h;
    layout();
}

void LabelBMFont::layout() {
    quads_.clear();
    if (!font_) return;
    const BMFont& font = *font_;
    const std::vector<uint32_t> cps = utf8ToCodePoints(text_);

    // Lines as [from, to) ranges of code points.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // Runs one step past the last code point, so the final line is closed without a trailing "\n".
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        size_t from = start;
        const size_t to = i;
        while (width_ > 0.f && from < to && float(advanceOf(font, cps, from, to)) > width_) {
            // Zero can mean "no cut found" because k starts at from + 1 and a real cut is at least
            // 1.
            size_t cut = 0;
            for (size_t k = from + 1; k < to; ++k) {
                if (cps[k] != ' ') continue;
                if (float(advanceOf(font, cps, from, k)) <= width_) cut = k;
                else break;
            }
            if (cut == 0) break;  // one word longer than the width stays whole
            lines.emplace_back(from, cut);
            from = cut;
            while (from < to && cps[from] == ' ') ++from;
        }
        // Empty ranges are kept too, so a blank line between two "\n" still takes a line's height.
        lines.emplace_back(from, to);
        start = i + 1;
    }
    // For empty text the loop above has added one empty range; without this the node would be one
    // line high.
    if (cps.empty()) lines.clear();

    int longest = 0;
    for (const auto& l : lines) longest = std::max(longest, advanceOf(font, cps, l.first, l.second));
    const float boxW = width_ > 0.f ? width_ : float(longest);
    const float boxH = float(lines.size()) * float(font.getLineHeight());
    setContentSize(Size(boxW, boxH));

    for (size_t li = 0; li < lines.size(); ++li) {
        const auto [from, to] = lines[li];
        const float lineW = float(advanceOf(font, cps, from, to));
        float pen = 0.f;
        if (hAlign_ == TextHAlignment::Center) pen = (boxW - lineW) * 0.5f;
        else if (hAlign_ == TextHAlignment::Right) pen = boxW - lineW;
        // Node space has y up, so the first line hangs from the top of the box and later ones step
        // down.
        const float lineTop = boxH - float(li) * float(font.getLineHeight());
        for (size_t i = from; i < to; ++i) {
            if (i > from) pen += float(font.kerning(cps[i - 1], cps[i]));
            const BMFont::Glyph* g = font.glyph(cps[i]);
            if (!g) continue;
            const Texture2D* page = font.page(g->page);
            // Glyphs without pixels, such as a typical space, get no quad but still move the pen
            // below.
            if (page && g->width > 0 && g->height > 0) {
                GlyphQuad q;
                q.page = page;
                const float x = pen + float(g->xoffset);
                // The offset counts down from the line's top. In a two-line box of height 40, the
                // second line's top is 20; yoffset 3 and height 10 put the glyph between y 7 and
                // 17.
                const float top = lineTop - float(g->yoffset);
                q.box = Rect(x, top - float(g->height), float(g->width), float(g->height));
                const float pw = float(page->getPixelsWide()), ph = float(page->getPixelsHigh());
                // Page pixels become texture fractions: x 64 and width 32 on a page 256 wide give
                // 0.25 to 0.375.
                const float l = float(g->x) / pw, r = float(g->x + g->width) / pw;
                const float t = float(g->y) / ph, b = float(g->y + g->height) / ph;
                q.uv[0] = Vec2(l, b);
                q.uv[1] = Vec2(r, b);
                q.uv[2] = Vec2(l, t);
                q.uv[3] = Vec2(r, t);
                quads_.push_back(q);
            }
            pen += float(g->xadvance);
        }
    }
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (quads_.empty()) return;
    QuadCommand cmd;
    cmd.globalZ = getGlobalZOrder();
    const Color3B& c = getColor();
    cmd.color = Color4B(c.r, c.g, c.b, getOpacity());
    for (const GlyphQuad& q : quads_) {
        // Set for each quad, since glyphs of one text may lie on different pages. The corners
        // follow the order of the stored uv.
        cmd.texture = q.page;
        cmd.pos[0] = nodeToWorld.apply(Vec2(q.box.getMinX(), q.box.getMinY()));
        cmd.pos[1] = nodeToWorld.apply(Vec2(q.box.getMaxX(), q.box.getMinY()));
        cmd.pos[2] = nodeToWorld.apply(Vec2(q.box.getMinX(), q.box.getMaxY()));
        cmd.pos[3] = nodeToWorld.apply(Vec2(q.box.getMaxX(), q.box.getMaxY()));
        for (int i = 0; i < 4; ++i) cmd.uv[i] = q.uv[i];
        renderer.addQuad(cmd);
    }
}

}  // namespace engine
