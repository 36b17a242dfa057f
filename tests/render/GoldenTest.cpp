// Small scenes rendered by the software renderer, compared with committed images; where the
// build has the GLES backend, each scene drawn by it agrees with the software picture.
// Regenerate the images with EGG_UPDATE_GOLDEN=1 after a deliberate change (and look at
// them before committing).
#include <cmath>

#include "RenderFixture.h"
#include "engine/ImageIO.h"
#include "engine/Label.h"
#include "engine/LabelBMFont.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "support/BackendCompare.h"
#include "support/GoldenImage.h"

using namespace engine;
using rendertest::makeTexture;

namespace {

// The frame is exactly five times the 64 x 36 sky texture in both directions, so one sky sprite
// fills it without distortion. Changing the size invalidates the committed images.
constexpr int kW = 320, kH = 180;

// Limits the value before the cast, because a double outside 0..255 does not convert to uint8_t
// reliably. 258.75 gives 255, -3 gives 0, and 127.5 rounds up to 128.
uint8_t clamp8(double v) { return uint8_t(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

// An egg with a soft edge, shaded, with a dark eye on its upper left so that flips and
// rotations show.
Texture2D* eggTexture() {
    // Works in units where the outline is r = 1: the centre is (24, 34) and the half axes are 22
    // and 29, with 0.5 added to sample pixel centres. The caller owns the returned texture and
    // must release it.
    return makeTexture(48, 64, [](int x, int y) {
        const double dx = (x + 0.5 - 24) / 22.0, dy = (y + 0.5 - 34) / 29.0;
        // At the very top dy is about -1, which narrows the width to 0.75. The lower half stays a
        // plain ellipse.
        const double squash = dy < 0 ? 1.0 + 0.25 * dy : 1.0;  // narrower top
        const double r = std::sqrt(dx * dx / (squash * squash) + dy * dy);
        if (r > 1.0) return Color4B(0, 0, 0, 0);
        // Alpha climbs from 0 at the outline to full at r = 11/12, which gives the soft edge.
        const double edge = std::fmin(1.0, (1.0 - r) * 12.0);
        // Light falls from the upper left. The centre gets 0.825, so red is 206, and where dx + dy
        // is below -1 the factor passes 1 and clamp8() holds the colour at 255.
        const double shade = 1.0 - 0.35 * (dx + dy + 1.0) * 0.5;
        const double ex = (x + 0.5 - 16) / 5.0, ey = (y + 0.5 - 22) / 6.0;
        if (ex * ex + ey * ey < 1.0) return Color4B(30, 20, 40, clamp8(255 * edge));
        return Color4B(clamp8(250 * shade), clamp8(235 * shade), clamp8(200 * shade), clamp8(255 * edge));
    });
}

Texture2D* skyTexture() {
    return makeTexture(64, 36, [](int x, int y) {
        return Color4B(clamp8(40 + y * 3), clamp8(90 + y * 3), clamp8(170 + y * 2), 255);
    });
}

// Bricks, opaque, 32 x 32.
Texture2D* brickTexture() {
    // Odd rows are shifted by half of a 16 pixel brick. The tile holds two bricks across and four
    // rows down, an even number, so the pattern joins up when it repeats.
    return makeTexture(32, 32, [](int x, int y) {
        const int row = y / 8, bx = (x + (row % 2) * 8) % 16;
        if (y % 8 == 7 || bx == 15) return Color4B(70, 60, 55, 255);
        // A fixed speckle from 150 to 169, computed from the position so that the texture is the
        // same on each run.
        const uint8_t v = uint8_t(150 + ((x * 7 + y * 13) % 20));
        return Color4B(v, uint8_t(v / 2), uint8_t(v / 3), 255);
    });
}

// Soft clouds with transparent gaps, 64 x 32.
Texture2D* cloudTexture() {
    // One whole sine period along each axis makes the texture repeat without a seam. At (16, 8)
    // both sines are 1 and alpha is 255. Where the sum is negative, clamp8() gives 0, and these
    // are the gaps.
    return makeTexture(64, 32, [](int x, int y) {
        const double a = std::sin(x * 6.2831853 / 64.0) * 0.5 + std::sin(y * 6.2831853 / 32.0) * 0.5;
        return Color4B(255, 255, 255, clamp8(a * 255));
    });
}

// Holds the scene for one test. root is retained in SetUp() and released in TearDown(), inside the
// base class's own setup and teardown, so the scene never outlives what RenderTest prepares.
class GoldenTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        root = Node::create();
        root->retain();
    }
    void TearDown() override {
        root->release();
        RenderTest::TearDown();
    }
    // Draws root with the software renderer and returns that frame for the golden comparison.
    // Where a GLES backend exists, the same Renderer replays its draw list there, so renderScene()
    // has to run first. A disagreement between the two fails the test but does not stop it, and
    // the returned frame is still the software one.
    Frame render(Color4B clear = Color4B(20, 24, 32, 255)) {
        Frame f;
        f.resize(kW, kH);
        Renderer r;
        r.renderScene(root, f, rendertest::flipY(kH), clear);
        if (engine::RenderBackend* gl = backends::gles()) {
            Frame g;
            r.render(*gl, kW, kH, clear, &g);  // the same sorted draw list
            EXPECT_TRUE(backends::agree(f, g, ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        }
        return f;
    }
    // Sprites with equal z order are drawn in the order they are added, so the order of the add()
    // calls is part of the expected picture.
    Sprite* add(Texture2D* tex, float x, float y) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(x, y);
        root->addChild(s);
        return s;
    }
    Node* root = nullptr;
};

}  // namespace

TEST_F(GoldenTest, RotatedScaledFlippedBlendedSprites) {
    Texture2D* sky = skyTexture();
    Texture2D* egg = eggTexture();
    Sprite* bg = add(sky, 0, 0);
    bg->setAnchorPoint(Vec2(0, 0));
    bg->setScale(kW / 64.f, kH / 36.f);

    Sprite* a = add(egg, 60, 90);
    // Rotation, uneven scale and a flip together make the order of the transforms visible: scaling
    // after the rotation would skew the egg.
    a->setRotation(30.f);
    a->setScale(1.5f, 1.2f);
    a->setFlippedX(true);

    Sprite* b = add(egg, 140, 100);
    b->setRotation(-60.f);
    b->setBlendFunc(BlendFunc::additive());
    b->setColor(Color3B(255, 140, 40));
    b->setOpacity(200);

    Sprite* c = add(egg, 200, 60);
    c->setScale(0.75f);
    c->setFlippedY(true);
    // The source factor ONE below does not scale colour by alpha, so the opacity has to be applied
    // to RGB as well for the egg to fade.
    c->setOpacityModifyRGB(true);
    c->setOpacity(128);
    c->setBlendFunc(BlendFunc{gl::ONE, gl::ONE_MINUS_SRC_ALPHA});

    // A second copy, because the filter belongs to the texture: setting Nearest on the shared egg
    // would change the other sprites too.
    Texture2D* pixel = eggTexture();
    pixel->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Nearest);
    Sprite* d = add(pixel, 270, 100);
    d->setTextureRect(Rect(8, 8, 24, 24));
    d->setScale(3.f);
    d->setRotation(12.f);

    Sprite* e = add(egg, 240, 150);
    e->setBlendFunc(BlendFunc{gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA});
    e->setLocalZOrder(-1);  // behind the background: hidden
    Sprite* f = add(egg, 110, 35);
    // DST_COLOR multiplies the egg by the pixels already drawn, so the result also depends on what
    // lies beneath it.
    f->setBlendFunc(BlendFunc{gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA});
    f->setGlobalZOrder(1.f);  // over everything, drawn last
    f->setScale(1.2f, 0.6f);

    EXPECT_TRUE(golden::matches(render(), "sprite_transform"));
    // Gives up the test's own references after rendering. The sprites stay under root until
    // TearDown().
    for (Texture2D* t : {sky, egg, pixel}) t->release();
}

TEST_F(GoldenTest, ScrolledRepeatingTextures) {
    Texture2D* bricks = brickTexture();
    bricks->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    Texture2D* clouds = cloudTexture();
    clouds->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);

    // A full-screen wall, scrolled by a fraction of the texture the way a parallax layer is.
    Sprite* wall = add(bricks, 0, 0);
    wall->setAnchorPoint(Vec2(0, 0));
    // The rect is larger than the 32 x 32 texture, which Repeat wrapping turns into 10 tiles
    // across and 5.625 down.
    wall->setTextureRect(Rect(0, 0, kW, kH));
    // Adding the same offset to all four corners moves the picture without stretching it, here by
    // 0.37 * 32 = 11.84 texels across. It comes after setTextureRect(), which sets the coordinates
    // being shifted.
    for (int corner = 0; corner < 4; ++corner) wall->setTexCoord(corner, wall->getTexCoord(corner) + Vec2(0.37f, -0.21f));

    // Clouds over the top half, scaled and scrolled the other way.
    Sprite* sky = add(clouds, 0, kH / 2.f);
    sky->setAnchorPoint(Vec2(0, 0));
    // After the scale of 1.5 this covers 320 x 90, exactly the upper half of the frame.
    sky->setTextureRect(Rect(0, 0, kW / 1.5f, kH / 3.f));
    sky->setScale(1.5f);
    // An offset of more than two whole repeats in the negative direction checks that wrapping
    // works below 0 as well as above 1.
    for (int corner = 0; corner < 4; ++corner) sky->setTexCoord(corner, sky->getTexCoord(corner) + Vec2(-2.6f, 0.5f));

    // A rotated, repeated patch with nearest filtering.
    Texture2D* tiles = brickTexture();
    tiles->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    tiles->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Nearest);
    Sprite* patch = add(tiles, 240, 60);
    // Starts before the texture's origin: the coordinates run from -0.5 to 1.75 across and from
    // -0.5 to 1.25 down.
    patch->setTextureRect(Rect(-16, -16, 72, 56));
    patch->setRotation(20.f);
    patch->setColor(Color3B(120, 200, 255));

    EXPECT_TRUE(golden::matches(render(), "scroll_repeat"));
    for (Texture2D* t : {bricks, clouds, tiles}) t->release();
}

TEST_F(GoldenTest, TTFAndBitmapLabels) {
    // The two lines differ in width, which is what makes the centring visible.
    Label* title = Label::createWithTTF("Hello, egg!\nSecond line", "fonts/DejaVuSans.ttf", 28, Size(),
                                        TextHAlignment::Center);
    ASSERT_NE(title, nullptr);
    title->setTextColor(Color4B(255, 230, 90, 255));
    title->setPosition(110, 120);
    root->addChild(title);

    // The fixed 140 x 30 box gives the right and bottom alignment something to align to.
    Label* bold = Label::createWithTTF("Bold, right", "fonts/DejaVuSans-Bold.ttf", 18, Size(140, 30),
                                       TextHAlignment::Right, TextVAlignment::Bottom);
    ASSERT_NE(bold, nullptr);
    bold->setPosition(240, 160);
    bold->setColor(Color3B(150, 255, 150));
    bold->setRotation(-8.f);
    root->addChild(bold);

    LabelBMFont* score = LabelBMFont::create("SCORE 1234", "fonts/score.fnt");
    ASSERT_NE(score, nullptr);
    score->setPosition(200, 40);
    score->setScale(0.75f);
    score->setColor(Color3B(255, 190, 120));
    root->addChild(score);

    LabelBMFont* lines = LabelBMFont::create("x3\nok!", "fonts/score.fnt", 0, TextHAlignment::Center);
    ASSERT_NE(lines, nullptr);
    lines->setPosition(40, 45);
    lines->setScale(0.6f);
    lines->setOpacity(160);
    root->addChild(lines);

    EXPECT_TRUE(golden::matches(render(), "labels"));
}

// Two bursts from one config, the second turned and tinted, are stepped by hand and drawn
// additively.
TEST_F(GoldenTest, ParticleBurstWithFixedSeed) {
    // A soft round spark.
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distance from the centre, where 1 is the rim. Alpha is (1 - d) squared, about 212
            // beside the centre, and fmax() keeps the corners, where d reaches 1.33, at 0 instead
            // of letting the square turn positive again. The pixels are white so that the particle
            // colours set the tint.
            const double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8) / 8.0;
            uint8_t* p = &px[size_t((y * 16 + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = clamp8(255 * std::fmax(0.0, 1.0 - d) * std::fmax(0.0, 1.0 - d));
        }
    const std::string spark = rendertest::tempDir() + "spark.png";
    ASSERT_TRUE(ImageIO::savePNG(spark, 16, 16, px.data()));

    ParticleConfig c;
    // The emission rate would allow about 1667 particles in a single 1/60 s step, so MaxParticles
    // is what limits the burst.
    ASSERT_TRUE(ParticleConfig::parse("<Particles MaxParticles=\"80\" Duration=\"0.05\" EmissionRate=\"100000\""
                                      " Life=\"0.9\" LifeVar=\"0.3\" Speed=\"170\" SpeedVar=\"70\" Angle=\"90\""
                                      " AngleVar=\"65\" Gravity=\"0 -260\" PosVar=\"6 3\" StartSize=\"22\""
                                      " StartSizeVar=\"8\" EndSize=\"5\" StartSpin=\"0\" EndSpin=\"180\""
                                      " StartColor=\"255 220 90 255\" EndColor=\"255 40 0 40\" Blend=\"add\"/>",
                                      c));
    c.texture = spark;
    // Seeded before either system exists. Creating or updating them in another order can change
    // which random values each one gets, and with them the picture.
    Random::seed(7);
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    ps->setPosition(110, 40);
    root->addChild(ps);
    ParticleSystem* smoke = ParticleSystem::createWithConfig(c);
    smoke->setPosition(240, 60);
    smoke->setAngle(45.f);
    smoke->setColor(Color3B(120, 160, 255));
    root->addChild(smoke);
    // 24 fixed steps make 0.4 s, independent of real time. The shortest life is 0.9 - 0.3 = 0.6 s,
    // so no particle has died yet.
    for (int i = 0; i < 24; ++i) {
        ps->update(1.f / 60.f);
        smoke->update(1.f / 60.f);
    }
    // Checks that the burst really emitted, so that an empty picture cannot be accepted when the
    // golden images are regenerated.
    EXPECT_GT(ps->getParticleCount(), 40u);
    EXPECT_TRUE(golden::matches(render(Color4B(10, 10, 20, 255)), "particle_burst"));
}
