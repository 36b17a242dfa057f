// Builds a bitmap font (AngelCode text .fnt + one PNG page) from a TrueType font: printable
// ASCII, white glyphs with a dark outline, packed in rows.
//
//   g++ -O2 -std=c++17 tools/make_bmfont.cpp -o /tmp/make_bmfont
//     $(pkg-config --cflags --libs freetype2) -I/usr/include/stb
//   /tmp/make_bmfont /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 32 2 content/hd/fonts/score
//
// Arguments: font file, pixel size, outline width in pixels, output path without extension.
#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// One character on its way from rendering to the page and the .fnt lines. `w`, `h`, `left` and
// `top` describe the box already enlarged by the outline; `x` and `y` stay 0 until the packing
// loop places it.
struct Glyph {
    int id = 0, w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> fill, outline;  // w * h coverage, outline included in the box
    int x = 0, y = 0;
};

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FONT.ttf PIXELS OUTLINE OUT_BASE\n", argv[0]);
        return 2;
    }
    const std::string fontPath = argv[1];
    const int px = std::atoi(argv[2]);
    const int ol = std::max(0, std::atoi(argv[3]));
    const std::string out = argv[4];
    // The .fnt names its page by file name alone: "content/hd/fonts/score" gives "score.png".
    // Without a slash, npos + 1 wraps to 0 and the whole string is kept.
    const std::string pageName = out.substr(out.find_last_of('/') + 1) + ".png";

    FT_Library lib;
    FT_Face face;
    // Short-circuiting matters here: each call uses what the one before it set up.
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, px)) {
        std::fprintf(stderr, "cannot open %s\n", fontPath.c_str());
        return 1;
    }
    // FreeType metrics are in 1/64 pixel, so adding 63 before the shift rounds up: 1857 becomes
    // 1920 >> 6 = 30.
    const int ascender = int((face->size->metrics.ascender + 63) >> 6);
    const int lineHeight = int((face->size->metrics.height + 63) >> 6) + 2 * ol;

    std::vector<Glyph> glyphs;
    for (int c = 32; c < 127; ++c) {
        // A character that fails to load gets no entry at all. The glyph slot is reused by the
        // next load, so its bitmap is copied out within this pass.
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        Glyph g;
        g.id = c;
        g.advance = int((face->glyph->advance.x + 32) >> 6) + ol;
        g.w = int(bm.width) + 2 * ol;
        g.h = int(bm.rows) + 2 * ol;
        // The box grows by `ol` on all sides, so its left edge moves left and its top edge up:
        // bearings 1 and 24 with an outline of 2 become -1 and 26.
        g.left = face->glyph->bitmap_left - ol;
        g.top = face->glyph->bitmap_top + ol;
        // A blank such as the space keeps its advance but takes no room on the page; its empty
        // vectors are never indexed because the later loops run over w and h.
        if (bm.width == 0) {
            g.w = g.h = 0;
        } else {
            g.fill.assign(size_t(g.w * g.h), 0);
            for (unsigned y = 0; y < bm.rows; ++y)
                for (unsigned x = 0; x < bm.width; ++x)
                    g.fill[size_t((int(y) + ol) * g.w + int(x) + ol)] = bm.buffer[y * unsigned(bm.pitch) + x];
            // Outline: coverage dilated by a disc of radius `ol`.
            g.outline.assign(g.fill.size(), 0);
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x) {
                    int m = 0;
                    for (int dy = -ol; dy <= ol; ++dy)
                        for (int dx = -ol; dx <= ol; ++dx) {
                            // The extra `ol` rounds the disc out: for width 2 the limit is 6, so
                            // offset (2,1) with 5 counts and corner (2,2) with 8 does not.
                            if (dx * dx + dy * dy > ol * ol + ol) continue;
                            const int sx = x + dx, sy = y + dy;
                            if (sx < 0 || sy < 0 || sx >= g.w || sy >= g.h) continue;
                            m = std::max(m, int(g.fill[size_t(sy * g.w + sx)]));
                        }
                    g.outline[size_t(y * g.w + x)] = uint8_t(m);
                }
        }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing into a page 256 pixels wide.
    const int pageW = 256, pad = 1;
    int x = pad, y = pad, shelf = 0;
    for (Glyph& g : glyphs) {
        // Start a new row when the glyph and its padding would cross the right edge: at x = 240 a
        // width of 20 gives 261 > 256. The row drops by the tallest glyph of the row just ended.
        if (x + g.w + pad > pageW) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + pad;
        shelf = std::max(shelf, g.h);
    }
    const int pageH = y + shelf + pad;

    std::vector<uint8_t> rgba(size_t(pageW * pageH * 4), 0);
    for (const Glyph& g : glyphs)
        for (int gy = 0; gy < g.h; ++gy)
            for (int gx = 0; gx < g.w; ++gx) {
                const float f = g.fill[size_t(gy * g.w + gx)] / 255.f;
                const float o = g.outline[size_t(gy * g.w + gx)] / 255.f;
                // The disc includes its own centre, so the outline coverage is never below the
                // fill and serves as the alpha.
                const float a = std::max(f, ol > 0 ? o : f);
                if (a <= 0.f) continue;
                const float v = a > 0.f ? f / a : 0.f;  // white inside, dark outline
                uint8_t* p = &rgba[size_t(((g.y + gy) * pageW + g.x + gx) * 4)];
                // Grey runs from 40 (outline only) to 255 (full fill); a fill of 128 under full
                // outline gives v = 0.502 and grey 148.
                const uint8_t c = uint8_t(std::lround(40 + 215 * v));
                p[0] = p[1] = p[2] = c;
                p[3] = uint8_t(std::lround(a * 255));
            }
    if (!stbi_write_png((out + ".png").c_str(), pageW, pageH, 4, rgba.data(), pageW * 4)) return 1;

    FILE* f = std::fopen((out + ".fnt").c_str(), "w");
    if (!f) return 1;
    std::fprintf(f, "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                    "padding=0,0,0,0 spacing=%d,%d outline=%d\n",
                 face->family_name, px, pad, pad, ol);
    // `base` and the yoffset below share ascender + ol as the baseline's distance from the line
    // top, so they must change together: 30 + 2 with a glyph top of 26 gives yoffset 6.
    std::fprintf(f, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight, ascender + ol,
                 pageW, pageH);
    std::fprintf(f, "page id=0 file=\"%s\"\n", pageName.c_str());
    std::fprintf(f, "chars count=%zu\n", glyphs.size());
    for (const Glyph& g : glyphs)
        std::fprintf(f, "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                     g.id, g.x, g.y, g.w, g.h, g.left, ascender + ol - g.top, g.advance);
    int kerns = 0;
    // Pairs are gathered as text first because the count has to be written ahead of them.
    std::string kernText;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                FT_Vector k;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(a.id)), FT_Get_Char_Index(face, FT_ULong(b.id)),
                                   FT_KERNING_DEFAULT, &k))
                    continue;
                // Default kerning is grid-fitted, so the shift yields whole pixels: -64 becomes
                // -1. Pairs that come to 0 are left out.
                const int amount = int(k.x >> 6);
                if (amount == 0) continue;
                char line[96];
                std::snprintf(line, sizeof line, "kerning first=%d second=%d amount=%d\n", a.id, b.id, amount);
                kernText += line;
                ++kerns;
            }
    }
    std::fprintf(f, "kernings count=%d\n%s", kerns, kernText.c_str());
    std::fclose(f);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
