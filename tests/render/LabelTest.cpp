// TTF labels and bitmap-font labels: sizes, lines, alignment, colour, broken fonts.
#include <fstream>

#include "RenderFixture.h"
#include "engine/BMFont.h"
#include "engine/Label.h"
#include "engine/LabelBMFont.h"

using namespace engine;

namespace {

// Builds labels from a TrueType file and from a bitmap font, then judges them by content size,
// glyph quad count, inked texture pixels or drawn colour. One helper finds the inked columns of a
// texture, and another writes deliberately damaged font files to a temporary directory. Bitmap
// fonts are cached in BMFont beyond the test that loaded them, so the fixture clears that cache
// after each test. Expected sizes are mostly derived from other measurements, such as the height
// of one line or the advances of two glyphs.
const char* kFont = "fonts/DejaVuSans.ttf";
const char* kBitmapFont = "fonts/score.fnt";

// Columns of the label's texture that hold any ink.
std::pair<int, int> inkColumns(const Texture2D* t) {
    // The limits start inverted, so a texture without ink returns {width, -1}. Only alpha above 64
    // counts as ink, which keeps faint smoothed edges from widening the range.
    int lo = t->getPixelsWide(), hi = -1;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            if (t->pixelAt(x, y).a > 64) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = rendertest::tempDir() + name;
    // Binary mode keeps control bytes and line ends as given. The temporary stream closes at the
    // end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

class LabelTest : public rendertest::RenderTest {
protected:
    void TearDown() override {
        // Runs before the base teardown, so that the next test parses its fonts afresh instead of
        // receiving a pointer cached here.
        BMFont::clearCache();
        RenderTest::TearDown();
    }
};

TEST_F(LabelTest, TTFLabelSizeFollowsTheText) {
    Label* a = Label::createWithTTF("Egg", kFont, 32);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const Size one = a->getContentSize();
    // Ranges, not exact values, because the ink and advance widths come from the font file.
    EXPECT_GT(one.width, 40.f);
    EXPECT_LT(one.width, 80.f);
    EXPECT_GE(one.height, 32.f);
    EXPECT_LT(one.height, 45.f);
    a->setString("Egg Egg");
    // More than double, since the space between the two words has a width of its own.
    EXPECT_GT(a->getContentSize().width, one.width * 2);
    a->setString("Egg\nEgg\nEgg");
    // Height grows by whole lines, while width is that of the widest line, here a single "Egg".
    EXPECT_FLOAT_EQ(a->getContentSize().height, one.height * 3);
    EXPECT_FLOAT_EQ(a->getContentSize().width, one.width);
    a->setFontSize(64);
    // The text still has three lines, so doubling the font size gives about six times the first
    // height; five leaves room for rounding.
    EXPECT_GT(a->getContentSize().height, one.height * 5);
    a->setString("");
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getTexture(), nullptr);
    // Non-ASCII and malformed UTF-8 render without trouble.
    a->setString("caf\xC3\xA9 \xE2\x82\xAC \xFF\xC3");
    // The string ends in 0xFF, a byte UTF-8 never uses, and 0xC3, a lead byte with nothing after
    // it, so decoding must not run past the end.
    EXPECT_GT(a->getContentSize().width, 0.f);
}

TEST_F(LabelTest, DimensionsAndAlignmentPlaceTheInk) {
    struct Case {
        TextHAlignment h;
        // Neighbouring ranges overlap by only 30 columns (90 to 120 and 180 to 210). As the ink
        // must span more than 60, no placement can satisfy two cases.
        int expectLo, expectHi;  // where the ink lies in a 300 wide box
    } cases[] = {
        {TextHAlignment::Left, 0, 120},
        {TextHAlignment::Center, 90, 210},
        {TextHAlignment::Right, 180, 299},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF("Hi there", kFont, 24, Size(300, 100), c.h, TextVAlignment::Center);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), Size(300, 100));
        const auto [lo, hi] = inkColumns(l->getTexture());
        EXPECT_GE(lo, c.expectLo);
        EXPECT_LE(hi, c.expectHi);
        // This also catches a blank texture: lo would be 300 and hi -1, which pass both checks
        // above.
        EXPECT_GT(hi - lo, 60);
    }
    // Vertical alignment inside a tall box.
    struct VCase {
        TextVAlignment v;
        // Row 0 is the top of the texture, so Top expects the small numbers.
        int lo, hi;  // rows of the 200 high box the ink must lie in
    } vcases[] = {
        {TextVAlignment::Top, 0, 40},
        {TextVAlignment::Center, 80, 120},
        {TextVAlignment::Bottom, 160, 199},
    };
    for (const VCase& c : vcases) {
        Label* l = Label::createWithTTF("Hi", kFont, 24, Size(100, 200), TextHAlignment::Left, c.v);
        ASSERT_NE(l, nullptr);
        const Texture2D* t = l->getTexture();
        int top = t->getPixelsHigh(), bottom = -1;
        for (int y = 0; y < t->getPixelsHigh(); ++y)
            for (int x = 0; x < t->getPixelsWide(); ++x)
                if (t->pixelAt(x, y).a > 64) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(top, c.lo) << int(c.v);
        EXPECT_LE(bottom, c.hi) << int(c.v);
    }
    // With a width, long text wraps at spaces into more lines.
    Label* narrow = Label::createWithTTF("one two three four five six", kFont, 24, Size(120, 0));
    Label* wide = Label::createWithTTF("one two three four five six", kFont, 24);
    ASSERT_TRUE(narrow && wide);
    // The width stays as requested even if the wrapped lines are shorter; the height of 0 lets the
    // box grow with its lines.
    EXPECT_EQ(narrow->getContentSize().width, 120.f);
    EXPECT_GE(narrow->getContentSize().height, wide->getContentSize().height * 3);
}

TEST_F(LabelTest, TextColourTintsTheDrawnGlyphs) {
    Label* l = Label::createWithTTF("WWW", kFont, 40);
    ASSERT_NE(l, nullptr);
    l->setTextColor(Color4B(255, 0, 0, 255));
    // Puts the label's corner on the origin, so that it fills a frame of its own size. With the
    // default centre anchor, three quarters of it would fall outside.
    l->setAnchorPoint(Vec2(0, 0));
    Node* root = Node::create();
    root->addChild(l);
    Renderer r;
    Frame f;
    f.resize(int(l->getContentSize().width), int(l->getContentSize().height));
    r.renderScene(root, f, rendertest::flipY(float(f.height)), Color4B(0, 0, 0, 255));
    int red = 0, other = 0;
    for (int i = 0; i < f.width * f.height; ++i) {
        const Color4B p = f.pixel(i % f.width, i / f.width);
        // Smoothed edges mix red with the black background: they may be too dark to count as red,
        // but never gain green or blue.
        if (p.r > 200 && p.g == 0 && p.b == 0) ++red;
        if (p.g > 0 || p.b > 0) ++other;
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
    // Opacity 0 hides it.
    l->setOpacity(0);
    r.renderScene(root, f, rendertest::flipY(float(f.height)), Color4B(0, 0, 0, 255));
    // ASSERT ends the test at the first wrong pixel instead of reporting every one.
    for (int i = 0; i < f.width * f.height; ++i) ASSERT_EQ(f.pixel(i % f.width, i / f.width), Color4B(0, 0, 0, 255));
}

TEST_F(LabelTest, MissingOrBrokenFontsCreateNoLabel) {
    // A path that does not exist, a file of plain text, a file of no bytes and an empty path.
    const std::string cases[] = {
        "fonts/nothing.ttf",
        writeFile("not-a-font.ttf", "hello, I am text"),
        writeFile("empty.ttf", ""),
        "",
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Label::createWithTTF("x", file, 20), nullptr);
    }
}

TEST_F(LabelTest, BitmapFontParsesGlyphsKerningAndPages) {
    BMFont* f = BMFont::get(kBitmapFont);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BMFont::get(kBitmapFont), f);  // read once
    EXPECT_EQ(f->getLineHeight(), 41);
    EXPECT_EQ(f->glyphCount(), 95u);
    const BMFont::Glyph* zero = f->glyph('0');
    ASSERT_NE(zero, nullptr);
    EXPECT_GT(zero->width, 10);
    EXPECT_GT(zero->xadvance, 15);
    // A character the font lacks gives null, so callers must check before using the glyph.
    EXPECT_EQ(f->glyph(0x4E00), nullptr);
    ASSERT_NE(f->page(0), nullptr);
    EXPECT_EQ(f->page(1), nullptr);
    EXPECT_EQ(f->page(-1), nullptr);

    // A hand-written file: quoted values with spaces, unknown tags, kerning.
    const std::string dir = rendertest::tempDir();
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    // The image has to exist before parse() runs, because a description whose page cannot be
    // loaded is rejected. Its name holds a space to exercise the quoted value.
    ASSERT_TRUE(ImageIO::savePNG(dir + "tiny page.png", 16, 16, px.data()));
    BMFont font;
    // The second char line has a run of spaces and ends in a carriage return, and both must be
    // tolerated. The page name is resolved against the directory passed last.
    ASSERT_TRUE(font.parse("info face=\"My Font\" size=10\n"
                           "common lineHeight=12 base=9 scaleW=16 scaleH=16 pages=1\n"
                           "page id=0 file=\"tiny page.png\"\n"
                           "chars count=2\n"
                           "char id=65 x=0 y=0 width=4 height=8 xoffset=1 yoffset=2 xadvance=6 page=0\n"
                           "char id=66   x=4 y=0 width=5 height=8 xoffset=0 yoffset=2 xadvance=7 page=0\r\n"
                           "something else=1\n"
                           "kerning first=65 second=66 amount=-2\n",
                           dir));
    EXPECT_EQ(font.getLineHeight(), 12);
    EXPECT_EQ(font.getBase(), 9);
    ASSERT_NE(font.glyph('B'), nullptr);
    EXPECT_EQ(font.glyph('B')->x, 4);
    EXPECT_EQ(font.glyph('B')->xadvance, 7);
    // Kerning belongs to an ordered pair: A before B moves by -2, while B before A has no entry
    // and gives 0.
    EXPECT_EQ(font.kerning('A', 'B'), -2);
    EXPECT_EQ(font.kerning('B', 'A'), 0);
}

TEST_F(LabelTest, BrokenBitmapFontsGiveNull) {
    const std::string dir = rendertest::tempDir();
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    // A real page image, so that the cases naming it fail for their own fault and not for a
    // missing picture.
    ASSERT_TRUE(ImageIO::savePNG(dir + "page.png", 4, 4, px.data()));
    // The garbage text is built with an explicit length because its first byte is zero, which
    // would otherwise end the string at once.
    const std::string cases[] = {
        "fonts/none.fnt",
        writeFile("nocommon.fnt", "page id=0 file=\"page.png\"\nchar id=65 width=2 height=2 xadvance=2\n"),
        writeFile("nopage.fnt", "common lineHeight=10 base=8\nchar id=65 width=2 height=2 xadvance=2\n"),
        writeFile("missingpage.fnt", "common lineHeight=10 base=8\npage id=0 file=\"gone.png\"\n"),
        writeFile("gappages.fnt", "common lineHeight=10 base=8\npage id=1 file=\"page.png\"\n"),
        writeFile("garbage.fnt", std::string("\x00\x01\x02 common lineHeight=abc", 25)),
        writeFile("binary.fnt", "BMF\x03\x01\x02"),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(BMFont::get(file), nullptr);
        EXPECT_EQ(LabelBMFont::create("AB", file), nullptr);
    }
}

TEST_F(LabelTest, BitmapLabelLaysOutLinesAndAlignment) {
    BMFont* font = BMFont::get(kBitmapFont);
    ASSERT_NE(font, nullptr);
    LabelBMFont* l = LabelBMFont::create("10", kBitmapFont);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The width is the sum of the advances plus the kerning between them, so the last glyph counts
    // with its full advance, not its ink.
    const float w = float(font->glyph('1')->xadvance + font->kerning('1', '0') + font->glyph('0')->xadvance);
    EXPECT_EQ(l->getContentSize(), Size(w, 41));
    EXPECT_EQ(l->getGlyphQuadCount(), 2u);
    l->setString("1 0\n00");
    EXPECT_EQ(l->getContentSize().height, 82.f);
    EXPECT_EQ(l->getGlyphQuadCount(), 4u);  // the space has no ink
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getGlyphQuadCount(), 0u);

    // Wrapping at a width and right alignment.
    LabelBMFont* wrapped = LabelBMFont::create("11 22 33 44", kBitmapFont, 80.f, TextHAlignment::Right);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getContentSize().width, 80.f);
    EXPECT_GE(wrapped->getContentSize().height, 41.f * 2);
    // Drawn glyphs of a right-aligned label end near the right edge.
    Renderer r;
    // Visiting the label by hand only collects quads, so their positions can be read without
    // drawing a frame.
    r.begin(AffineTransform::identity());
    // Makes the label span x from 0 to 80; the centre anchor would shift it to -40 to 40.
    wrapped->setAnchorPoint(Vec2(0, 0));
    wrapped->visit(r, AffineTransform::identity());
    float maxX = 0;
    // Corner 1 is on the right side of an unrotated quad.
    for (const QuadCommand& q : r.commands()) maxX = std::max(maxX, q.pos[1].x);
    // A glyph's ink need not end where its advance does, hence up to 10 units short of the edge at
    // 80 or 4 past it.
    EXPECT_GT(maxX, 70.f);
    EXPECT_LE(maxX, 84.f);
}
