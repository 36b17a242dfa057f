/*
 * Turns a UTF-8 string into one white bitmap with glyph coverage in alpha and draws it as a single
 * textured quad. Creation and the setters for string, size, dimensions and alignment end in
 * rebuild(), which decodes the text, breaks it into lines, sets the content size and composes the
 * bitmap. Measuring and composing step the pen by the same kerning and advances, so a change to
 * one must be made in the other or alignment drifts. Colours are applied in draw(), so changing
 * them needs no rebuild.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/FontFace.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

struct TextLine {
    std::vector<uint32_t> cps;
    int width = 0;
};

// Width of code points [from, to), the larger of the final pen position and the rightmost inked
// column, so a last glyph that overhangs its advance is not cut. One glyph with left 1, width 12
// and advance 10 measures 13. Kerning is left out before the first one, as a line starts fresh
// there.
int measure(FontFace& face, const std::vector<uint32_t>& cps, size_t from, size_t to, int px) {
    int pen = 0, right = 0;
    for (size_t i = from; i < to; ++i) {
        if (i > from) pen += face.kerning(cps[i - 1], cps[i], px);
        const FontFace::Glyph* g = face.glyph(cps[i], px);
        if (!g) continue;
        right = std::max(right, pen + g->left + g->width);
        pen += g->advance;
    }
    return std::max(pen, right);
}

// Splits at "\n" and, with a positive wrap width, greedily at spaces.
std::vector<TextLine> layoutLines(FontFace& face, const std::vector<uint32_t>& cps, int px, float wrap) {
    std::vector<TextLine> lines;
    // Starts with one paragraph, so "a\n" yields two, the second empty.
    std::vector<std::vector<uint32_t>> paragraphs(1);
    for (uint32_t c : cps) {
        if (c == '\n') paragraphs.emplace_back();
        else if (c != '\r') paragraphs.back().push_back(c);
    }
    for (auto& p : paragraphs) {
        if (wrap <= 0.f) {
            lines.push_back({p, measure(face, p, 0, p.size(), px)});
            continue;
        }
        size_t start = 0;
        // Runs at least once, so an empty paragraph still adds a line and keeps its height. With
        // wrap 50, words 20 wide and spaces 5, "aaa bbb ccc" measures 70: the cut lands at index 7
        // (width 45), the space is skipped and "ccc" follows.
        while (true) {
            size_t end = p.size();
            if (measure(face, p, start, end, px) > wrap) {
                // Longest run of whole words that fits; a single long word stays whole.
                size_t best = 0;
                for (size_t i = start + 1; i < p.size(); ++i) {
                    if (p[i] != ' ') continue;
                    if (measure(face, p, start, i, px) <= wrap) best = i;
                    else break;
                }
                if (best > start) end = best;
                else {
                    // Starting one past start takes at least one code point, which keeps the outer
                    // loop moving.
                    size_t sp = start + 1;
                    while (sp < p.size() && p[sp] != ' ') ++sp;
                    end = sp;
                }
            }
            TextLine line;
            line.cps.assign(p.begin() + long(start), p.begin() + long(end));
            line.width = measure(face, p, start, end, px);
            lines.push_back(std::move(line));
            start = end;
            while (start < p.size() && p[start] == ' ') ++start;
            // Spaces left over after a cut do not make a line of their own.
            if (start >= p.size()) break;
        }
    }
    return lines;
}

}  // namespace

// The label comes back autoreleased, so a caller that keeps it must retain it or add it to a
// parent.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment h, TextVAlignment v) {
    auto* l = new Label();
    if (!l->initWithTTF(text, fontFile, fontSize, dimensions, h, v)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); setContentSize(Size()); }

Label::~Label() {
    if (glyphs_) glyphs_->release();
}

// The face is looked up before the other fields are set. On failure text and settings stay as they
// were but face_ is null, so a later rebuild() drops the texture.
bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment h, TextVAlignment v) {
    const std::string full = FileUtils::getInstance().fullPathForFilename(fontFile);
    face_ = FontFace::get(full);
    if (!face_) return false;
    fontFile_ = fontFile;
    text_ = text;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    rebuild();
    return true;
}

// An unchanged value returns early because a rebuild rasterises the whole text again.
void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    rebuild();
}

void Label::setDimensions(const Size& d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    rebuild();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    rebuild();
}

void Label::rebuild() {
    // Dropped before the early returns below, so each of them leaves a label that draws nothing
    // instead of stale text.
    if (glyphs_) {
        glyphs_->release();
        glyphs_ = nullptr;
    }
    if (!face_) return;
    // Glyphs exist at whole pixel sizes: 12.5 becomes 13, and 0 is raised to 1.
    const int px = std::clamp(int(std::lround(fontSize_)), 1, 1024);
    const FontFace::Metrics m = face_->metrics(px);
    const std::vector<uint32_t> cps = utf8ToCodePoints(text_);
    const float wrap = dimensions_.width > 0.f ? dimensions_.width : 0.f;
    // Empty text is handled here because layoutLines() would return one empty line and give the
    // label a height.
    const std::vector<TextLine> lines = cps.empty() ? std::vector<TextLine>() : layoutLines(*face_, cps, px, wrap);

    int textW = 0;
    for (const TextLine& l : lines) textW = std::max(textW, l.width);
    const int textH = int(lines.size()) * m.lineHeight;
    const float cw = dimensions_.width > 0.f ? dimensions_.width : float(textW);
    const float ch = dimensions_.height > 0.f ? dimensions_.height : float(textH);
    setContentSize(Size(cw, ch));
    if (lines.empty() || textW <= 0) return;

    // Only the bitmap is capped at 4096 a side; the content size keeps its full value. Rounding up
    // leaves room for a fractional last row or column.
    const int W = int(std::ceil(std::clamp(cw, 0.f, 4096.f))), H = int(std::ceil(std::clamp(ch, 0.f, 4096.f)));
    if (W <= 0 || H <= 0) return;
    std::vector<uint8_t> rgba(size_t(W) * size_t(H) * 4, 0);
    int top = 0;
    // Rows count downwards here. In a box 100 high, 40 rows of text start at 30 when centred. Text
    // taller than the box gives a negative top, and the bounds checks below clip it.
    if (vAlign_ == TextVAlignment::Center) top = (H - textH) / 2;
    else if (vAlign_ == TextVAlignment::Bottom) top = H - textH;
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        const int baseline = top + int(li) * m.lineHeight + m.ascender;
        int pen = 0;
        if (hAlign_ == TextHAlignment::Center) pen = (W - line.width) / 2;
        else if (hAlign_ == TextHAlignment::Right) pen = W - line.width;
        for (size_t i = 0; i < line.cps.size(); ++i) {
            if (i > 0) pen += face_->kerning(line.cps[i - 1], line.cps[i], px);
            const FontFace::Glyph* g = face_->glyph(line.cps[i], px);
            if (!g) continue;
            // The glyph's top is its height above the baseline, hence the subtraction.
            const int gx = pen + g->left, gy = baseline - g->top;
            for (int y = 0; y < g->height; ++y) {
                const int ty = gy + y;
                if (ty < 0 || ty >= H) continue;
                for (int x = 0; x < g->width; ++x) {
                    const int tx = gx + x;
                    if (tx < 0 || tx >= W) continue;
                    uint8_t& a = rgba[(size_t(ty) * size_t(W) + size_t(tx)) * 4 + 3];
                    // Kerned glyphs may overlap; the maximum keeps the stronger coverage, where a
                    // plain store could erase a neighbour and a sum could overflow.
                    a = std::max(a, g->alpha[size_t(y) * size_t(g->width) + size_t(x)]);
                }
            }
            pen += g->advance;
        }
    }
    // Empty pixels become white too, so filtering across a glyph's edge does not mix in black.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    auto* tex = new Texture2D();
    if (!tex->initWithPixels(W, H, std::move(rgba))) {
        tex->release();
        return;
    }
    glyphs_ = tex;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!glyphs_) return;
    const float w = float(glyphs_->getPixelsWide()), h = float(glyphs_->getPixelsHigh());
    const float top = getContentSize().height;
    QuadCommand cmd;
    cmd.globalZ = getGlobalZOrder();
    cmd.texture = glyphs_;
    // The bitmap hangs from the top of the content box. A height of 50.5 gives 51 rows, so the
    // quad reaches down to -0.5 instead of being squeezed.
    cmd.pos[0] = nodeToWorld.apply(Vec2(0.f, top - h));
    cmd.pos[1] = nodeToWorld.apply(Vec2(w, top - h));
    cmd.pos[2] = nodeToWorld.apply(Vec2(0.f, top));
    cmd.pos[3] = nodeToWorld.apply(Vec2(w, top));
    cmd.uv[0] = Vec2(0.f, 1.f);
    cmd.uv[1] = Vec2(1.f, 1.f);
    cmd.uv[2] = Vec2(0.f, 0.f);
    cmd.uv[3] = Vec2(1.f, 0.f);
    const Color3B& c = getColor();
    // Multiplies two 0..255 channels with rounding: 255 and 128 give 128, 128 and 128 give 64.
    auto mul = [](unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); };
    cmd.color = Color4B(mul(textColor_.r, c.r), mul(textColor_.g, c.g), mul(textColor_.b, c.b),
                        mul(textColor_.a, getOpacity()));
    renderer.addQuad(cmd);
}

}  // namespace engine
