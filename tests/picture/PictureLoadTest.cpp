// Reading the "Picture" element: attributes, defaults, derived speeds, sprite creation.
#include <cmath>

#include "PictureFixture.h"
#include "widgets/cText.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture2D.h"

using engine::Rect;
using engine::Vec2;

TEST_F(PictureTest, ParentWithoutPictureLeavesEverythingAlone) {
    XmlText doc("<Root><Picturex Texture=\"a.png\"/></Root>");
    cPicture* p = cPicture::create();
    // Set to something other than the default, so a failed load that resets or overwrites fields
    // would be noticed. Both an element without "Picture" and a null node have to report false.
    p->pos = Vec2(5, 6);
    EXPECT_FALSE(p->loadXML(doc.root(), false));
    EXPECT_FALSE(p->loadXML(nullptr, false));
    EXPECT_EQ(p->sprite, nullptr);
    EXPECT_EQ(p->pos, Vec2(5, 6));
    // A new picture counts as shown before anything has been loaded into it.
    EXPECT_EQ(p->showState, ShowStateShown);
}

// These are the values a picture keeps for attributes missing from its XML, so changing one alters
// the look of pictures that rely on it. The show scale, for example, runs from (1, 1) to (0, 0)
// unless the XML gives both ends.
TEST_F(PictureTest, ConstructorDefaults) {
    cPicture* p = cPicture::create();
    EXPECT_EQ(p->scale, Vec2(1, 1));
    EXPECT_EQ(p->anchor, Vec2(0.5f, 0.5f));
    EXPECT_EQ(p->blendSrc, 1);
    EXPECT_EQ(p->blendDst, 1);
    EXPECT_FLOAT_EQ(p->maxTimePostShow, 0.25f);
    EXPECT_FLOAT_EQ(p->jellySpeed, 20.f);
    EXPECT_FLOAT_EQ(p->jellyRadius, 0.2f);
    EXPECT_FLOAT_EQ(p->alphaSpeed, 1.f);
    EXPECT_EQ(p->showBeginScale, Vec2(1, 1));
    EXPECT_EQ(p->showEndScale, Vec2(0, 0));
    EXPECT_FLOAT_EQ(p->showBeginTransporent, 1.f);
    EXPECT_FLOAT_EQ(p->hideEndTransporent, 1.f);
    // The timeline points back at the picture it belongs to.
    EXPECT_EQ(p->timeline.owner, p);
    // Updates are already scheduled at construction, without a load or a call to showPicture().
    EXPECT_TRUE(p->isScheduled());
}

TEST_F(PictureTest, PlacementAttributesReachTheSprite) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") +
                                  "Pos=\"100 200\" Scale=\"2 3\" ZSort=\"7\" Rect=\"0 0 10 10\" RRect=\"64 0 64 64\" "
                                  "Rotate=\"30\" Anchor=\"0 1\" FlipX=\"1\""));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->sprite, nullptr);
    // Rect and RRect are both given with different values, so the result shows which one is used.
    EXPECT_EQ(p->rect, Rect(64, 0, 64, 64));  // RRect wins
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(64, 0, 64, 64));
    EXPECT_EQ(p->sprite->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(p->sprite->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(p->sprite->getScaleY(), 3.f);
    EXPECT_FLOAT_EQ(p->sprite->getRotation(), 30.f);
    EXPECT_EQ(p->sprite->getAnchorPoint(), Vec2(0, 1));
    // The order is set on the picture as well as on its sprite: the first sorts it among its
    // siblings, the second sorts the sprite among the picture's own children.
    EXPECT_EQ(p->getLocalZOrder(), 7);
    EXPECT_EQ(p->sprite->getLocalZOrder(), 7);
    EXPECT_EQ(p->sprite->getParent(), p);
    EXPECT_TRUE(p->sprite->isVisible());
    // Flips wait for the show.
    EXPECT_TRUE(p->flipX);
    // Loading only stores the flip in the field; the sprite is turned by showPicture().
    EXPECT_FALSE(p->sprite->isFlippedX());
    p->showPicture();
    EXPECT_TRUE(p->sprite->isFlippedX());
    // Repeat wrapping and linear filtering for every picture texture.
    ASSERT_NE(p->sprite->getTexture(), nullptr);
    EXPECT_EQ(p->sprite->getTexture()->getWrapS(), engine::Texture2D::Wrap::Repeat);
    EXPECT_EQ(p->sprite->getTexture()->getWrapT(), engine::Texture2D::Wrap::Repeat);
    EXPECT_EQ(p->sprite->getTexture()->getMagFilter(), engine::Texture2D::Filter::Linear);
}

TEST_F(PictureTest, RelativePositionIsDividedByTheContentScale) {
    // Set before loading, because the division happens while the attributes are read: 300 / 2 =
    // 150 and 100 / 2 = 50. RPos also replaces the Pos given beside it. The fixture's TearDown()
    // puts the factor back to 1 for the tests that follow.
    engine::Director::getInstance().setContentScaleFactor(2.f);
    cPicture* p = load(pictureXml(texAttr("sheet.png") + "Pos=\"1 1\" RPos=\"300 100\""));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pos, Vec2(150, 50));
    EXPECT_EQ(p->sprite->getPosition(), Vec2(150, 50));
}

TEST_F(PictureTest, AnimationSettingsNeedTheFrameCount) {
    const std::string anim = "PlayAnimation=\"1\" Animation_length=\"0.8\" Animation_loop=\"1\" "
                             "Animation_columns_rows=\"4 2\" Animation_reverse=\"1\"";
    struct Case {
        std::string count;
        bool read;
    } cases[] = {{"", false}, {"Animation_count=\"8\" ", true}};
    // Both cases carry the same animation attributes and differ only in the count, so whatever
    // stays at its default in the first case was skipped for lack of it.
    for (const Case& c : cases) {
        cPicture* p = load(pictureXml(texAttr("sheet.png") + c.count + anim));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->playAnimation, c.read);
        EXPECT_EQ(p->animationLoop, c.read);
        EXPECT_EQ(p->reverse, c.read);
        EXPECT_FLOAT_EQ(p->animationLength, c.read ? 0.8f : 0.f);
        EXPECT_EQ(p->columnsRows, c.read ? Vec2(4, 2) : Vec2(0, 0));
        EXPECT_EQ(p->animationCount, c.read ? 8 : 0);
    }
}

// These settings come from child elements of "Picture", not from its own attributes. The values
// differ from the constructor defaults, such as 0.5 against 0.25 for the longest post-show time,
// so an element that was not read would fail.
TEST_F(PictureTest, PostShowAndScrollingElements) {
    cPicture* p = load(pictureXml(texAttr("sheet.png"),
                                  "<PostShow PostShow=\"1\" MaxTimePostShow=\"0.5\" Jelly_radius=\"0.3\" Jelly_speed=\"10\"/>"
                                  "<AnimateUV AnimateUV=\"1\" DirectUV=\"1 -1\" SpeedUV=\"0.25\"/>"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->postShow);
    EXPECT_FLOAT_EQ(p->maxTimePostShow, 0.5f);
    EXPECT_FLOAT_EQ(p->jellyRadius, 0.3f);
    EXPECT_FLOAT_EQ(p->jellySpeed, 10.f);
    EXPECT_TRUE(p->animateUV);
    EXPECT_EQ(p->directUV, Vec2(1, -1));
    EXPECT_FLOAT_EQ(p->speedUV, 0.25f);
}

// The numbers are the OpenGL values of the named factors, for example 0x303 for
// GL_ONE_MINUS_SRC_ALPHA. A name that is not accepted leaves the default 1, which here covers
// GL_SRC_ALPHA as a source and a made-up name as a destination. With Blend off the names are not
// looked at.
TEST_F(PictureTest, BlendFactorsByName) {
    struct Case {
        const char* attrs;
        int src, dst;
        bool blend;
    } cases[] = {
        {"Blend=\"1\" BlendSrc=\"GL_ZERO\" BlendDst=\"GL_ONE_MINUS_SRC_ALPHA\"", 0, 0x303, true},
        {"Blend=\"1\" BlendSrc=\"GL_DST_COLOR\" BlendDst=\"GL_DST_ALPHA\"", 0x306, 0x304, true},
        {"Blend=\"1\" BlendSrc=\"GL_ONE\" BlendDst=\"GL_ZERO\"", 1, 0, true},
        {"Blend=\"1\" BlendSrc=\"GL_SRC_ALPHA\" BlendDst=\"nonsense\"", 1, 1, true},  // unknown: default
        {"Blend=\"0\" BlendSrc=\"GL_ZERO\" BlendDst=\"GL_ZERO\"", 1, 1, false},      // not read
    };
    for (const Case& c : cases) {
        cPicture* p = load(pictureXml(texAttr("sheet.png") + c.attrs));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->blend, c.blend) << c.attrs;
        EXPECT_EQ(p->blendSrc, c.src) << c.attrs;
        EXPECT_EQ(p->blendDst, c.dst) << c.attrs;
        // The sprite is only compared when blending is on, as the factors are not applied from the
        // XML otherwise.
        if (c.blend) {
            EXPECT_EQ(p->sprite->getBlendFunc().src, uint32_t(c.src)) << c.attrs;
            EXPECT_EQ(p->sprite->getBlendFunc().dst, uint32_t(c.dst)) << c.attrs;
        }
    }
}

// A speed is the change divided by the duration plus 0.001 s, which is why the durations end in
// 99: 0.999 counts as 1 and 0.499 as 0.5. The added millisecond is also what keeps a duration of 0
// from dividing by zero.
TEST_F(PictureTest, DerivedShowSpeeds) {
    cPicture* p = load(pictureXml(
        texAttr("sheet.png") +
        "ChangeShowPos=\"1\" ShowBeginPos=\"0 0\" ShowEndPos=\"30 40\" ShowLenghtTimePos=\"0.999\" "
        "ChangeShowScale=\"1\" ShowBeginScale=\"1 1\" ShowEndScale=\"2 0\" ShowLenghtTimeScale=\"0.499\" "
        "ChangeShowScale2=\"1\" ShowBeginScale2=\"2 2\" ShowEndScale2=\"1 1\" ShowLenghtTimeScale2=\"0.999\" "
        "ChangeShowRotate=\"1\" ShowBeginRotate=\"90\" ShowEndRotate=\"0\" ShowLenghtTimeRotate=\"0.899\" "
        "ChangeShowTransporent=\"1\" ShowBeginTransporent=\"1\" ShowEndTransporent=\"0\" "
        "ShowLenghtTimeTransporent=\"0\""));
    ASSERT_NE(p, nullptr);
    // From (0, 0) to (30, 40) the distance is 50, covered in 1 s; the direction is (30, 40) / 50 =
    // (0.6, 0.8).
    EXPECT_NEAR(p->posSpeed, 50.f, 1e-3f);
    EXPECT_NEAR(p->posDir.x, 0.6f, 1e-6f);
    EXPECT_NEAR(p->posDir.y, 0.8f, 1e-6f);
    // Scale speeds are signed and separate for x and y: (2 - 1) / 0.5 = 2 and (0 - 1) / 0.5 = -2.
    EXPECT_NEAR(p->scaleSpeed.x, 2.f, 1e-3f);
    EXPECT_NEAR(p->scaleSpeed.y, -2.f, 1e-3f);
    EXPECT_NEAR(p->scale2Speed.x, -1.f, 1e-3f);
    // From 90 to 0 degrees in 0.9 s is 90 / 0.9 = 100; the direction of the turn is not in this
    // number.
    EXPECT_NEAR(p->rotateSpeed, 100.f, 1e-2f);  // a magnitude, never negative
    // (0 - 1) / 0.001 = -1000, negative because the picture fades out.
    EXPECT_NEAR(p->alphaSpeed, -1000.f, 1e-1f);  // zero duration stays finite
}

// The end points are given but no ChangeShow switch is, so no speed is worked out and the
// constructor's values remain.
TEST_F(PictureTest, SpeedsOfStepsThatAreOffStayAtTheirDefaults) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") +
                                  "ShowBeginPos=\"0 0\" ShowEndPos=\"30 40\" ShowBeginTransporent=\"0\""));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->posSpeed, 0.f);
    EXPECT_FLOAT_EQ(p->alphaSpeed, 1.f);
}

// The hide values are stored although no hide step is switched on. They are all different, so two
// attributes read into each other's fields would fail.
TEST_F(PictureTest, HideOnlyAttributesAreKept) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") +
                                  "HideEndPos=\"1 2\" HideEndScale=\"3 4\" HideEndRotate=\"5\" HideLenghtTimePos=\"6\" "
                                  "HideLenghtTimeScale=\"7\" HideLenghtTimeRotate=\"8\" HideLenghtTimeTransporent=\"9\""));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hideEndPos, Vec2(1, 2));
    EXPECT_EQ(p->hideEndScale, Vec2(3, 4));
    EXPECT_FLOAT_EQ(p->hideEndRotate, 5.f);
    EXPECT_FLOAT_EQ(p->hideLengthPos, 6.f);
    EXPECT_FLOAT_EQ(p->hideLengthScale, 7.f);
    EXPECT_FLOAT_EQ(p->hideLengthRotate, 8.f);
    EXPECT_FLOAT_EQ(p->hideLengthTransporent, 9.f);
}

TEST_F(PictureTest, EmptyTextureGivesAnInvisibleEmptySprite) {
    cPicture* p = load(pictureXml("Texture=\"\" Pos=\"10 10\""));
    ASSERT_NE(p, nullptr);
    // The sprite is still created and attached, so code that hangs children on it has a parent.
    // Unlike the sprite of a missing file in the next test, it is not visible.
    ASSERT_NE(p->sprite, nullptr);
    EXPECT_FALSE(p->sprite->isVisible());
    EXPECT_EQ(p->sprite->getTexture(), nullptr);
    EXPECT_EQ(p->sprite->getParent(), p);
}

TEST_F(PictureTest, MissingTextureFileGivesAnUntexturedSprite) {
    cPicture* p = load(pictureXml("Texture=\"textures/no_such_file.png\" Rect=\"0 0 40 20\" Pos=\"100 100\""));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->sprite, nullptr);
    EXPECT_EQ(p->sprite->getTexture(), nullptr);
    // With no texture to take a size from, the size comes from Rect.
    EXPECT_EQ(p->sprite->getContentSize(), engine::Size(40, 20));
    p->showPicture();
    frames(3);
    // Drawn as a flat quad.
    engine::Frame frame;
    engine::Director::getInstance().renderFrame(frame);
    // Frame rows count from the top while positions count from the bottom of a 750 high screen, so
    // y = 100 is row 650. The picture is 40 by 20 around (100, 100), which puts this pixel at its
    // centre.
    engine::Color4B c = frame.pixel(100, 750 - 100);
    EXPECT_EQ(c, engine::Color4B(255, 255, 255, 255));
}

// A deferred load reads the settings and keeps the texture's file name, but makes nothing that is
// drawn. The particle entry exists with a null system, so code going through `particles` has to
// expect that.
TEST_F(PictureTest, DeferredLoadCreatesNoSpriteNorParticleSystems) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + "Pos=\"1 2\"",
                                  "<Particles><P Name=\"spark\" File=\"" + dataFile("spark.xml") + "\"/></Particles>"),
                       true);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->deferred);
    EXPECT_EQ(p->sprite, nullptr);
    ASSERT_EQ(p->particles.size(), 1u);
    EXPECT_EQ(p->particles[0].system, nullptr);
    EXPECT_EQ(p->textureFile, dataFile("sheet.png"));
}

// The tags A, B and C play no part: an entry is known by its Name attribute and keeps its place in
// the list. The second entry gives no Angle and gets -90. The third stays in the list although its
// file cannot be read.
TEST_F(PictureTest, ParticleEntries) {
    const std::string spark = dataFile("spark.xml");
    cPicture* p = load(pictureXml(texAttr("sheet.png"),
                                  "<Particles><A Name=\"a\" File=\"" + spark +
                                      "\" ZSort=\"4\" Pos=\"5 6\" Angle=\"30\"/>"
                                      "<B Name=\"b\" File=\"" +
                                      spark + "\"/><C Name=\"broken\" File=\"no_such.xml\"/></Particles>"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->particles.size(), 3u);
    const sParticle& a = p->particles[0];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(a.file, spark);
    EXPECT_EQ(a.zSort, 4);
    EXPECT_EQ(a.pos, Vec2(5, 6));
    EXPECT_FLOAT_EQ(a.angle, 30.f);
    EXPECT_FLOAT_EQ(p->particles[1].angle, -90.f);
    ASSERT_NE(a.system, nullptr);
    // The systems are children of the sprite, so their positions are relative to it.
    EXPECT_EQ(a.system->getParent(), p->sprite);
    EXPECT_FALSE(a.system->isVisible());
    // A system that removed itself when finished would leave the entry without the pattern that
    // later copies are made from.
    EXPECT_FALSE(a.system->isAutoRemoveOnFinish());
    EXPECT_EQ(a.system->getPosition(), Vec2(5, 6));
    // ZSort and Angle only take effect in copies.
    EXPECT_FLOAT_EQ(a.system->getGlobalZOrder(), 0.f);
    EXPECT_EQ(p->particles[2].system, nullptr);  // unreadable description: no system, no crash
}

TEST_F(PictureTest, NestedPicturesAndText) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + "Rect=\"0 0 64 64\"",
                                  "<Text Text=\"hi\"/>"
                                  "<Pictures><One><Picture " +
                                      texAttr("sheet.png") +
                                      "Pos=\"3 4\"/></One><Two><Picture Texture=\"\"/></Two>"
                                      "<Three/></Pictures>"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->pictures.size(), 3u);  // an entry without "Picture" gives an empty picture
    // Nested pictures hang on the sprite and start hidden; they follow the outer picture's show
    // and hide calls instead of appearing when loaded.
    for (cPicture* n : p->pictures) {
        EXPECT_FALSE(n->isVisible());
        EXPECT_EQ(n->getParent(), p->sprite);
    }
    EXPECT_EQ(p->pictures[0]->pos, Vec2(3, 4));
    // The entry without a "Picture" element still takes its place in the list, but it has no
    // sprite.
    EXPECT_EQ(p->pictures[2]->sprite, nullptr);
    ASSERT_NE(p->text, nullptr);
    EXPECT_EQ(p->text->getParent(), p->sprite);
    EXPECT_EQ(p->text->getText(), "hi");
    p->showPicture();
    for (cPicture* n : p->pictures) EXPECT_TRUE(n->isVisible());
    p->hidePicture();  // no hide steps anywhere: all hidden at once
    for (cPicture* n : p->pictures) EXPECT_FALSE(n->isVisible());
    p->showPicture();
    p->hideNowPicture();
    // The state is checked here, not just the visibility, so hideNowPicture() has to reach the
    // nested pictures as well.
    for (cPicture* n : p->pictures) EXPECT_EQ(n->showState, ShowStateHidden);
}

TEST_F(PictureTest, TextWithoutSpriteHangsOnThePicture) {
    // The deferred load makes no sprite, so the text becomes a child of the picture itself,
    // whereas in the test above it hangs on the sprite.
    cPicture* p = load(pictureXml(texAttr("sheet.png"), "<Text Text=\"x\"/>"), true);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->text, nullptr);
    EXPECT_EQ(p->text->getParent(), p);
}
