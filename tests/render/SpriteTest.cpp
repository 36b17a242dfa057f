// Textures from files, the texture cache, and sprites: rectangle, flips, coordinates,
// colour, opacity and placement in the scene graph.
#include <fstream>

#include "RenderFixture.h"
#include "engine/ImageIO.h"
#include "engine/Sprite.h"

using namespace engine;
using rendertest::makeTexture;

namespace {

// The temporary stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned, so a caller can open it at once. The name is appended as it is, so
// tempDir() has to end in a separator.
std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = rendertest::tempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A failed save is recorded as a test failure but the path is still returned. rgba must hold w * h
// * 4 bytes, as only its data pointer is passed on.
std::string writePNG(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
    const std::string path = rendertest::tempDir() + name;
    EXPECT_TRUE(ImageIO::savePNG(path, w, h, rgba.data()));
    return path;
}

// Each channel follows the pixel index by its own rule, so swapped channels or rows show up in a
// comparison. Pixel 5 is (35, 250, 15, 255). Alpha starts at 128 and alternates with 255, so the
// image is never fully opaque. Larger images wrap in the 8-bit casts: red of pixel 37 is 259 - 256
// = 3.
std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> px(size_t(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        px[size_t(i * 4)] = uint8_t(i * 7);
        px[size_t(i * 4 + 1)] = uint8_t(255 - i);
        px[size_t(i * 4 + 2)] = uint8_t(i * 3);
        px[size_t(i * 4 + 3)] = uint8_t(i % 2 ? 255 : 128);
    }
    return px;
}

}  // namespace

class SpriteTest : public rendertest::RenderTest {
protected:
    // Renders into a new frame on each call. The flipY transform makes design y grow upwards while
    // frame rows count from the top, so row 0 of a 12 high frame is design row 11.
    Frame draw(Node* root, int w, int h, Color4B clear = Color4B(0, 0, 0, 255)) {
        Frame f;
        f.resize(w, h);
        renderer.renderScene(root, f, rendertest::flipY(float(h)), clear);
        return f;
    }
    Renderer renderer;
};

TEST_F(SpriteTest, TextureDecodesPNGIntoRGBA) {
    const std::vector<uint8_t> px = pattern(3, 2);
    const std::string path = writePNG("pattern.png", 3, 2, px);
    Texture2D tex;
    ASSERT_TRUE(tex.initWithFile(path));
    EXPECT_EQ(tex.getPixelsWide(), 3);
    EXPECT_EQ(tex.getPixelsHigh(), 2);
    EXPECT_EQ(tex.getPixels(), px);
    EXPECT_FALSE(tex.isOpaque());
    // Pixel (2, 1) of a 3 wide image has index 1 * 3 + 2 = 5, so its bytes start at 20.
    EXPECT_EQ(tex.pixelAt(2, 1), Color4B(px[20], px[21], px[22], px[23]));
    // One past the right edge must give transparent black, not wrap to pixel (0, 1), which comes
    // next in memory.
    EXPECT_EQ(tex.pixelAt(3, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(tex.pixelAt(-1, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(tex.getPath(), path);
}

TEST_F(SpriteTest, MissingOrBrokenImagesGiveNoTexture) {
    std::string png;
    {
        // The bytes of a valid image are read back so that the damaged cases below are cut from a
        // real PNG. The block closes the reader before the cases are built.
        const std::string good = writePNG("good.png", 8, 8, pattern(8, 8));
        std::ifstream in(good, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string cases[] = {
        rendertest::tempDir() + "does-not-exist.png",
        writeFile("empty.png", ""),
        writeFile("text.png", "this is not an image"),
        writeFile("truncated.png", png.substr(0, png.size() / 2)),
        writeFile("header-only.png", png.substr(0, 8)),
        rendertest::tempDir(),  // a directory
        "",
    };
    // Every path has to fail at all three entry points: the texture itself, the cache and the
    // sprite factory.
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        Texture2D tex;
        EXPECT_FALSE(tex.initWithFile(path));
        EXPECT_EQ(TextureCache::getInstance().addImage(path), nullptr);
        EXPECT_EQ(Sprite::create(path), nullptr);
    }
    Texture2D bad;
    // 2 x 2 pixels need 16 bytes, so 15 is one short. The zero width below is refused although its
    // empty buffer has the matching size.
    EXPECT_FALSE(bad.initWithPixels(2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(bad.initWithPixels(0, 2, {}));
}

TEST_F(SpriteTest, CacheLoadsEachContentFileOnceAlongTheSearchPaths) {
    FileUtils::getInstance().setContentRoot(rendertest::tempDir());
    std::filesystem::create_directories(rendertest::tempDir() + "hd/textures");
    const std::vector<uint8_t> px(4 * 4 * 4, 255);
    ASSERT_TRUE(ImageIO::savePNG(rendertest::tempDir() + "hd/textures/white.png", 4, 4, px.data()));
    TextureCache& cache = TextureCache::getInstance();
    // The cache is a singleton that outlives a single test; without this, entries of earlier tests
    // would count in size() below.
    cache.removeAll();
    // The file lies under hd/ but is asked for without it, so the lookup has to go through the
    // search paths.
    Texture2D* a = cache.addImage("textures/white.png");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isOpaque());
    EXPECT_EQ(cache.addImage("textures/white.png"), a);
    EXPECT_EQ(cache.addImage(rendertest::tempDir() + "hd/textures/white.png"), a);  // same file, full path
    EXPECT_EQ(cache.size(), 1u);
    // A failed load must leave no entry behind, so the size stays at 1.
    EXPECT_EQ(cache.addImage("textures/none.png"), nullptr);
    EXPECT_EQ(cache.size(), 1u);
    // A sprite keeps its texture alive after the cache lets go.
    Sprite* s = Sprite::create("textures/white.png");
    ASSERT_NE(s, nullptr);
    // This reference, given back by release() below, holds the sprite, so the check after
    // removeAll() depends only on the sprite's hold on its texture.
    s->retain();
    cache.removeAll();
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 4);
    s->release();
}

TEST_F(SpriteTest, TextureRectSetsContentSizeAndCoordinates) {
    Texture2D* tex = makeTexture(64, 32, [](int, int) { return Color4B(255, 255, 255, 255); });
    Sprite* s = Sprite::createWithTexture(tex);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setTextureRect(Rect(16, 8, 32, 16));
    EXPECT_EQ(s->getContentSize(), Size(32, 16));
    // u runs from 16/64 = 0.25 to 48/64 = 0.75 and v from 8/32 = 0.25 to 24/32 = 0.75. v grows
    // downwards in the image, so the bottom corners have the larger v.
    EXPECT_EQ(s->getTexCoord(Sprite::BL), Vec2(0.25f, 0.75f));
    EXPECT_EQ(s->getTexCoord(Sprite::BR), Vec2(0.75f, 0.75f));
    EXPECT_EQ(s->getTexCoord(Sprite::TL), Vec2(0.25f, 0.25f));
    EXPECT_EQ(s->getTexCoord(Sprite::TR), Vec2(0.75f, 0.25f));
    // A flip exchanges the coordinates between the corners and leaves the rectangle alone, so
    // undoing both flips below brings back the first values.
    s->setFlippedX(true);
    EXPECT_EQ(s->getTexCoord(Sprite::BL), Vec2(0.75f, 0.75f));
    EXPECT_EQ(s->getTexCoord(Sprite::TR), Vec2(0.25f, 0.25f));
    s->setFlippedY(true);
    EXPECT_EQ(s->getTexCoord(Sprite::BL), Vec2(0.75f, 0.25f));
    s->setFlippedX(false);
    s->setFlippedY(false);
    EXPECT_EQ(s->getTexCoord(Sprite::BL), Vec2(0.25f, 0.75f));
    // Overwritten coordinates stay until the rectangle changes.
    s->setTexCoord(Sprite::BL, Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTexCoord(Sprite::BL), Vec2(0.5f, 0.5f));
    s->setTextureRect(Rect(0, 0, 64, 32));
    EXPECT_EQ(s->getTexCoord(Sprite::BL), Vec2(0.f, 1.f));
    tex->release();
}

TEST_F(SpriteTest, SpriteDrawsItsRectangleWithTheAnchorOnItsPosition) {
    // Left half red, right half green, top row blue.
    Texture2D* tex = makeTexture(4, 2, [](int x, int y) {
        if (y == 0) return Color4B(0, 0, 255, 255);
        return x < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    // Enlarged with linear filtering the colours would mix where texels meet, and the exact
    // comparisons below would fail.
    tex->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Nearest);
    Node* root = Node::create();
    Sprite* s = Sprite::createWithTexture(tex);
    // 4 x 2 texels become 8 x 4 design units, centred on the position by the default anchor of
    // (0.5, 0.5).
    s->setScale(2.f);
    s->setPosition(10, 6);  // covers design x 6..14, y 4..8
    root->addChild(s);
    Frame f = draw(root, 20, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const int dy = 11 - y;  // design row of the pixel
            Color4B expect(0, 0, 0, 255);
            if (x >= 6 && x < 14 && dy >= 4 && dy < 8) {
                // Each texel covers 2 x 2 pixels, so the blue texture row fills design rows 6 and
                // 7, and the red and green one rows 4 and 5.
                if (dy >= 6) expect = Color4B(0, 0, 255, 255);
                else expect = x < 10 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
            }
            EXPECT_EQ(f.pixel(x, y), expect) << x << "," << y;
        }
    // Flipped horizontally the halves swap; rotated by 90 degrees (clockwise) the blue
    // top row ends up on the right.
    s->setFlippedX(true);
    f = draw(root, 20, 12);
    EXPECT_EQ(f.pixel(7, 6), Color4B(0, 255, 0, 255));
    EXPECT_EQ(f.pixel(12, 6), Color4B(255, 0, 0, 255));
    s->setFlippedX(false);
    // The 8 x 4 area turns about its centre (10, 6) into x 8..12, y 2..10. Pixel (8, 2) is design
    // row 9, at the top, and (8, 9) is design row 2, at the bottom.
    s->setRotation(90.f);
    f = draw(root, 20, 12);
    EXPECT_EQ(f.pixel(11, 5), Color4B(0, 0, 255, 255));
    EXPECT_EQ(f.pixel(8, 2), Color4B(255, 0, 0, 255));   // left half went to the top
    EXPECT_EQ(f.pixel(8, 9), Color4B(0, 255, 0, 255));
    tex->release();
}

TEST_F(SpriteTest, ColourOpacityAndOpacityModifyRGBTintTheQuad) {
    Texture2D* tex = makeTexture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    // The texture is white, so the sprite's colour arrives unchanged and only opacity and blending
    // matter. Opacity 102 is 102/255 = 0.4, which turns (200, 100, 50) into (80, 40, 20) once the
    // colour is multiplied by it. The last case multiplies source by destination, and black times
    // anything stays black.
    struct Case {
        Color3B color;
        uint8_t opacity;
        bool modifyRGB;
        BlendFunc blend;
        Color4B expect;  // over black
    } cases[] = {
        {{255, 128, 0}, 255, false, BlendFunc(), {255, 128, 0, 255}},
        {{255, 255, 255}, 127, false, BlendFunc(), {127, 127, 127, 255}},
        {{200, 100, 50}, 0, false, BlendFunc(), {0, 0, 0, 255}},
        // premultiplied colour with a "one" source factor: the same look as alpha blending
        {{200, 100, 50}, 102, true, {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}, {80, 40, 20, 255}},
        // without the premultiplied colour the "one" factor shows the full colour
        {{200, 100, 50}, 102, false, {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}, {200, 100, 50, 255}},
        {{255, 255, 255}, 255, false, {gl::DST_COLOR, gl::ZERO}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        Sprite* s = Sprite::createWithTexture(tex);
        // With the anchor in the corner and the default position, the 2 x 2 sprite fills the 2 x 2
        // frame, so pixel (0, 0) is covered.
        s->setAnchorPoint(Vec2(0, 0));
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        s->setOpacityModifyRGB(c.modifyRGB);
        s->setBlendFunc(c.blend);
        root->addChild(s);
        const Color4B got = draw(root, 2, 2).pixel(0, 0);
        // One step of tolerance per channel allows for rounding in the blend.
        EXPECT_NEAR(got.r, c.expect.r, 1);
        EXPECT_NEAR(got.g, c.expect.g, 1);
        EXPECT_NEAR(got.b, c.expect.b, 1);
    }
    tex->release();
}

TEST_F(SpriteTest, SpriteWithoutTextureDrawsAFlatQuadOnlyWithAContentSize) {
    Node* root = Node::create();
    // With neither texture nor content size there is no area to fill, so the frame keeps its clear
    // colour.
    Sprite* empty = Sprite::create();
    root->addChild(empty);
    empty->setPosition(5, 5);
    Frame f = draw(root, 10, 10);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(f.pixel(i % 10, i / 10), Color4B(0, 0, 0, 255));

    Sprite* missing = new Sprite();
    // The failed load leaves a sprite that can still be given a size and a colour, and that draws
    // as a plain quad.
    EXPECT_FALSE(missing->initWithFile("textures/not-there.png"));
    missing->setContentSize(Size(4, 4));
    missing->setColor(Color3B(0, 200, 0));
    missing->setPosition(5, 5);
    root->addChild(missing);
    // The new sprite began with one reference held by this test; the root has its own since
    // addChild, so the sprite lives on there.
    missing->release();
    f = draw(root, 10, 10);
    int lit = 0;
    for (int i = 0; i < 100; ++i) lit += f.pixel(i % 10, i / 10) == Color4B(0, 200, 0, 255);
    // 4 x 4 units centred on (5, 5) cover 3..7 both ways, which is 16 whole pixels.
    EXPECT_EQ(lit, 16);
    EXPECT_EQ(f.pixel(3, 3), Color4B(0, 200, 0, 255));
}

TEST_F(SpriteTest, InvisibleSpritesAndTheirChildrenAreNotDrawn) {
    Texture2D* tex = makeTexture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    Node* root = Node::create();
    Sprite* parent = Sprite::createWithTexture(tex);
    Sprite* child = Sprite::createWithTexture(tex);
    parent->addChild(child);
    root->addChild(parent);
    // Visiting the tree by hand only collects draw commands, which can be counted without a frame.
    // The plain root adds none, so two sprites give two.
    renderer.begin(rendertest::flipY(10));
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.commandCount(), 2u);
    // The child's own flag stays set; it drops out because the visit ends at its hidden parent.
    parent->setVisible(false);
    renderer.begin(rendertest::flipY(10));
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.commandCount(), 0u);
    tex->release();
}
