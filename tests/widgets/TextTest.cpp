// Text widget: both label kinds, number formatting, missing fonts, copies and localisation.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>

#include "data/cLocalize.h"
#include "widgets/cPathLabelTTF.h"
#include "widgets/cText.h"
#include "data/cXmlNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/LabelBMFont.h"
#include "widgets/WidgetTestContent.h"

namespace {

// The fixture holds a reference to every text in the list and releases them in TearDown. A test
// that makes a cText with new has to add it to the list itself, as the copy test does.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { useTestContent(); }
    void TearDown() override {
        for (cText* t : texts) t->release();
        releaseTestObjects();
    }
    // A text loaded from a "Text" element written as XML.
    cText* load(const std::string& xml) {
        pugi::xml_document doc;
        // EXPECT is used because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        cXmlNode node(doc.first_child());
        cText* t = new cText();
        // Added before loading, so the text is released even if the test ends early.
        texts.push_back(t);
        EXPECT_TRUE(t->loadXML(&node));
        return t;
    }
    std::vector<cText*> texts;
};

// Gives each setting a recognisable value. Several tests cut this string at its first '>' and
// append an Id_localize attribute and a closing "/>", which also drops the shadow child. That
// works only while no attribute value contains '>'.
const std::string kBoth = std::string("<Text Ttf=\"") + kTtf + "\" Fnt=\"" + kFnt +
                          "\" Text=\"Hello\" Size=\"24\" Pos=\"10 20\" Color=\"255 0 0\" ZSort=\"7.5\""
                          " Rotate=\"30\" Anchor=\"0 1\"><TextShadow ShadowEnable=\"1\"/></Text>";

TEST_F(TextTest, NullElementCreatesNothing) {
    cText t;
    EXPECT_FALSE(t.loadXML(nullptr));
    EXPECT_EQ(t.ttfLabel, nullptr);
    EXPECT_EQ(t.fntLabel, nullptr);
    EXPECT_EQ(t.getChildrenCount(), 0u);
}

// The fractional ZSort shows two orders: the local one is cut to 7, while the labels' global one
// keeps 7.5.
TEST_F(TextTest, ElementCreatesBothLabelsWithItsSettings) {
    cText* t = load(kBoth);
    ASSERT_NE(t->ttfLabel, nullptr);
    ASSERT_NE(t->fntLabel, nullptr);
    EXPECT_EQ(t->getChildrenCount(), 2u);
    EXPECT_EQ(t->getLocalZOrder(), 7);
    // The casts give both pointers one common type, which the braced list needs.
    for (engine::Node* label : {static_cast<engine::Node*>(t->ttfLabel), static_cast<engine::Node*>(t->fntLabel)}) {
        EXPECT_EQ(label->getParent(), t);
        EXPECT_FLOAT_EQ(label->getPositionX(), 10.f);
        EXPECT_FLOAT_EQ(label->getPositionY(), 20.f);
        EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.f);
        EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 1.f);
        EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
        EXPECT_EQ(label->getLocalZOrder(), 7);
        EXPECT_FLOAT_EQ(label->getGlobalZOrder(), 7.5f);
        EXPECT_FLOAT_EQ(label->getRotation(), 30.f);
        EXPECT_TRUE(label->isVisible());
    }
    EXPECT_EQ(t->ttfLabel->getString(), "Hello");
    EXPECT_FLOAT_EQ(t->ttfLabel->getFontSize(), 24.f);
    EXPECT_EQ(t->ttfLabel->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(t->fntLabel->getString(), "Hello");
    EXPECT_FALSE(t->hasLocalizeId);
    // 10 is the starting value of localizedLang, before any localisation has taken place.
    EXPECT_EQ(t->localizedLang, 10);
}

// A font that cannot be loaded leaves its label null, and each setter called here has to cope with
// that. The string is kept in the widget, so getText() still returns "3b". One missing font must
// not stop the other label from being created.
TEST_F(TextTest, MissingFontsLeaveLabelsOutAndTextStillWorks) {
    cText* t = load("<Text Ttf=\"fonts/none.ttf\" Fnt=\"fonts/none.fnt\" Text=\"a\"/>");
    EXPECT_EQ(t->ttfLabel, nullptr);
    EXPECT_EQ(t->fntLabel, nullptr);
    t->setText(3);
    t->setPlusText("b");
    t->setTxtPos(engine::Vec2(1.f, 2.f));
    t->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    t->setLabelsOpacity(10);
    EXPECT_EQ(t->getText(), "3b");

    cText* onlyFnt = load(std::string("<Text Ttf=\"fonts/none.ttf\" Fnt=\"") + kFnt + "\" Text=\"a\"/>");
    EXPECT_EQ(onlyFnt->ttfLabel, nullptr);
    ASSERT_NE(onlyFnt->fntLabel, nullptr);

    cText* noFonts = load("<Text Text=\"plain\"/>");
    EXPECT_EQ(noFonts->getChildrenCount(), 0u);
    EXPECT_EQ(noFonts->getText(), "plain");
}

TEST_F(TextTest, WithoutLanguageServiceLocalisedTextsStayAsLoaded) {
    // A service left alive by an earlier test would make the rest of this test meaningless.
    ASSERT_EQ(cLocalize::m_this, nullptr);
    cText* t = load(kBoth.substr(0, kBoth.find('>')) + " Id_localize=\"2\"/>");
    t->setVisible(true);
    EXPECT_EQ(t->getText(), "Hello");
    EXPECT_NE(t->ttfLabel, nullptr);
    EXPECT_EQ(t->localizedLang, 10);
}

// Floats follow default stream formatting with six significant digits: 1234567 becomes
// 1.23457e+06, 1/3 becomes 0.333333 and 3.0 loses its fraction. Every change must reach the stored
// text and both labels.
TEST_F(TextTest, NumbersAreWrittenAsAStreamWritesThem) {
    struct Case {
        const char* start;
        int kind;  // 0 setText(int), 1 setText(float), 2 setPlusText(int), 3 setPlusText(float), 4 setPlusText(text)
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {"x", 2, 5.f, "x5"},        {"x", 1, 2.5f, "2.5"},      {"x", 1, 3.0f, "3"},
        {"", 0, -7.f, "-7"},        {"a", 3, 0.1f, "a0.1"},     {"", 1, 1234567.f, "1.23457e+06"},
        {"", 1, 1.f / 3.f, "0.333333"}, {"", 1, -0.5f, "-0.5"}, {"", 1, 100.f, "100"},
        {"Gold ", 4, 0.f, "Gold x"},
    };
    cText* t = load(kBoth);
    for (const Case& c : cases) {
        t->setText(std::string(c.start));
        switch (c.kind) {
            // The table stores every number as float, so the cast is what selects the int
            // overload.
            case 0: t->setText(static_cast<int>(c.value)); break;
            case 1: t->setText(c.value); break;
            case 2: t->setPlusText(static_cast<int>(c.value)); break;
            case 3: t->setPlusText(c.value); break;
            default: t->setPlusText(std::string("x")); break;
        }
        EXPECT_EQ(t->getText(), c.expected);
        EXPECT_EQ(t->ttfLabel->getString(), c.expected);
        EXPECT_EQ(t->fntLabel->getString(), c.expected);
    }
}

TEST_F(TextTest, PositionAnchorAndOpacityReachEveryLabel) {
    cText* t = load(kBoth);
    t->setTxtPos(engine::Vec2(5.f, 6.f));
    t->setAnchorPoint(engine::Vec2(1.f, 0.f));
    t->setLabelsOpacity(127);
    for (engine::Node* label : {static_cast<engine::Node*>(t->ttfLabel), static_cast<engine::Node*>(t->fntLabel)}) {
        EXPECT_FLOAT_EQ(label->getPositionX(), 5.f);
        EXPECT_FLOAT_EQ(label->getPositionY(), 6.f);
        EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 1.f);
        EXPECT_EQ(label->getOpacity(), 127);
    }
    // The widget stores the position as well as passing it to its labels.
    EXPECT_FLOAT_EQ(t->pos.x, 5.f);
}

// The text is changed after loading, so "Copied" proves that the copy takes the current string and
// not the one from the XML. The copy makes labels of its own, and only of the kinds the source
// has.
TEST_F(TextTest, CopyTakesSettingsAndTheSameLabelKinds) {
    cText* source = load(kBoth);
    source->setText(std::string("Copied"));
    cText* copy = new cText();
    texts.push_back(copy);
    copy->createFromCText(source);
    ASSERT_NE(copy->ttfLabel, nullptr);
    ASSERT_NE(copy->fntLabel, nullptr);
    EXPECT_NE(copy->ttfLabel, source->ttfLabel);
    EXPECT_EQ(copy->ttfLabel->getString(), "Copied");
    EXPECT_EQ(copy->fntLabel->getString(), "Copied");
    EXPECT_FLOAT_EQ(copy->ttfLabel->getFontSize(), 24.f);
    EXPECT_EQ(copy->ttfLabel->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(copy->fntLabel->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(copy->fntLabel->getGlobalZOrder(), 7.5f);
    EXPECT_EQ(copy->getLocalZOrder(), 7);

    cText* onlyTtf = load(std::string("<Text Ttf=\"") + kTtf + "\" Text=\"t\" Size=\"12\"/>");
    cText* copy2 = new cText();
    texts.push_back(copy2);
    copy2->createFromCText(onlyTtf);
    EXPECT_NE(copy2->ttfLabel, nullptr);
    EXPECT_EQ(copy2->fntLabel, nullptr);
    EXPECT_EQ(copy2->getChildrenCount(), 1u);
}

// Adds a language service with an empty table and language 0, so lookups miss until a test
// supplies records.
class LocalizedTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        loc = new cLocalize(0);
    }
    void TearDown() override {
        // The texts are released first, so the service outlives every text that might use it.
        TextTest::TearDown();
        loc->release();
    }
    cLocalize* loc = nullptr;
};

// Showing a text whose id has no record still counts as localising: the language is noted, the
// string is emptied and the TTF label is removed, while fontSize and the bitmap label stay.
TEST_F(LocalizedTextTest, WithoutAnEntryTheTextEmptiesAndTheTtfLabelGoes) {
    cText* t = load(kBoth.substr(0, kBoth.find('>')) + " Id_localize=\"4\"/>");
    ASSERT_TRUE(t->hasLocalizeId);
    EXPECT_EQ(t->localizeId, 4);
    t->setVisible(false);  // hiding never localises
    EXPECT_EQ(t->localizedLang, 10);
    ASSERT_NE(t->ttfLabel, nullptr);

    t->setVisible(true);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->localizedLang, 0);
    EXPECT_EQ(t->getText(), "");
    EXPECT_EQ(t->ttfLabel, nullptr);
    ASSERT_NE(t->fntLabel, nullptr);
    EXPECT_EQ(t->fntLabel->getString(), "Hello");  // the bitmap label is left alone
    EXPECT_EQ(t->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(t->fontSize), 24.f);

    // localizedLang now equals the current language 0, so showing the text again must not empty it
    // a second time.
    t->setText(std::string("again"));
    t->setVisible(true);  // same language: nothing more happens
    EXPECT_EQ(t->getText(), "again");
}

// The record's text and font are taken in every case, but its size 40 and position 300 replace the
// element's 24 and 10 only when the matching flag is set.
TEST_F(LocalizedTextTest, AnEntryGivesTextFontAndFlaggedSizeAndPosition) {
    struct Case {
        bool useSize, usePosition;
        float size, x;
    };
    const Case cases[] = {{false, false, 24.f, 10.f}, {true, false, 40.f, 10.f}, {false, true, 24.f, 300.f}, {true, true, 40.f, 300.f}};
    for (const Case& c : cases) {
        // The newest service is the one texts use, although the fixture's own still exists. A new
        // one per case is needed because the first record of an id wins: a second id 9 added to
        // the same service would never be found.
        cLocalize* fresh = new cLocalize(3);
        sGameLangLib rec;
        rec.id = 9;
        rec.text = "Hallo";
        rec.font = kTtf;
        rec.size = 40;
        rec.position = engine::Vec2(300.f, 400.f);
        rec.useSize = c.useSize;
        rec.usePosition = c.usePosition;
        fresh->addString(3, rec);
        cText* t = load(kBoth.substr(0, kBoth.find('>')) + " Id_localize=\"9\"/>");
        t->setVisible(true);
        EXPECT_EQ(t->localizedLang, 3);
        EXPECT_EQ(t->getText(), "Hallo");
        ASSERT_NE(t->ttfLabel, nullptr);
        EXPECT_EQ(t->ttfLabel->getString(), "Hallo");
        EXPECT_FLOAT_EQ(t->ttfLabel->getFontSize(), c.size);
        EXPECT_FLOAT_EQ(t->ttfLabel->getPositionX(), c.x);
        // The settings that the record does not carry, such as the colour, must survive on the TTF
        // label.
        EXPECT_EQ(t->ttfLabel->getColor(), engine::Color3B(255, 0, 0));
        EXPECT_EQ(t->fntLabel->getString(), "Hello");
        fresh->release();
    }
}

// localizedWords returns the record's text, or the fallback if there is none, and applies the
// record's font and flagged size to the TTF label. It serves texts without an Id_localize, where
// the caller joins the words with a number and passes the result to setText.
TEST_F(LocalizedTextTest, WordsTheCodeComposesTakeTheRecordsFontAndFlaggedSize) {
    cText* t = load(kBoth);
    cPathLabelTTF* before = t->ttfLabel;
    ASSERT_NE(before, nullptr);
    // No record: the fallback, and the label stays as it is.
    EXPECT_EQ(t->localizedWords(12, "deaths:"), "deaths:");
    EXPECT_EQ(t->ttfLabel, before);

    struct Case {
        const char* font;
        bool useSize;
        float size;
    };
    const Case cases[] = {{"", false, 24.f}, {"", true, 32.f}, {"fonts/DejaVuSans.ttf", false, 24.f}};
    for (const Case& c : cases) {
        cLocalize* fresh = new cLocalize(7);
        sGameLangLib rec;
        rec.id = 12;
        rec.text = "ミス:";
        rec.font = c.font;
        rec.size = 32;
        rec.useSize = c.useSize;
        fresh->addString(7, rec);
        // Each case needs a new text, since the call changes the font and size it works on.
        cText* u = load(kBoth);
        EXPECT_EQ(u->localizedWords(12, "deaths:"), "ミス:");
        ASSERT_NE(u->ttfLabel, nullptr);
        // An empty font in the record means that the text keeps its own.
        EXPECT_EQ(u->ttfFont, *c.font ? c.font : kTtf);
        EXPECT_FLOAT_EQ(u->ttfLabel->getFontSize(), c.size);
        u->setText(u->localizedWords(12, "deaths:") + " 3");
        EXPECT_EQ(u->ttfLabel->getString(), "ミス: 3");
        EXPECT_EQ(u->ttfLabel->getColor(), engine::Color3B(255, 0, 0));  // the rest of the text stays
        fresh->release();
    }
}

// Two reasons to leave a text alone: it has no id, or the current language equals its
// localizedLang. The second text has an id without a record, so localising it would empty it; with
// language 10, its starting value, nothing happens.
TEST_F(LocalizedTextTest, TextsWithoutIdOrServiceAreNeverTouched) {
    cText* t = load(kBoth);
    t->setVisible(true);
    EXPECT_EQ(t->getText(), "Hello");
    EXPECT_NE(t->ttfLabel, nullptr);
    // The replacement is stored in loc again, because TearDown releases whatever loc points to.
    loc->release();
    loc = new cLocalize(0);
    cText* withId = load(kBoth.substr(0, kBoth.find('>')) + " Id_localize=\"1\"/>");
    loc->setCurLang(10);  // the language texts start out localised for
    withId->setVisible(true);
    EXPECT_EQ(withId->getText(), "Hello");
    EXPECT_NE(withId->ttfLabel, nullptr);
}

}  // namespace

namespace {

// Counts the frame's pixels close to a colour inside a box (design coordinates).
int pixelsNear(const engine::Frame& f, engine::Color3B c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Design y grows upwards while frame rows count from the top, so y 0 reads row height
            // - 1. The box excludes x1 and y1.
            const engine::Color4B p = f.pixel(x, f.height - 1 - y);
            // The comparison adds 1 or 0. All three channels must be within 39 of the colour, so
            // for pure red a red value of 216 counts and 215 does not, which leaves out strongly
            // blended glyph edges.
            n += std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40;
        }
    return n;
}

// Each text is searched for in a box around its own position, and red is also searched for in the
// other box to show that the labels do not spill over. The limit of 100 pixels is loose because
// the exact count depends on how the glyphs are rasterised.
TEST_F(TextTest, BothLabelsAreDrawnInTheirColourAndFadeWithTheText) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    cText* ttf = load(std::string("<Text Ttf=\"") + kTtf + "\" Text=\"HHHH\" Size=\"40\" Pos=\"300 300\" Color=\"255 0 0\"/>");
    cText* fnt = load(std::string("<Text Fnt=\"") + kFnt + "\" Text=\"MMMM\" Pos=\"800 300\" Color=\"0 255 0\"/>");
    scene->addChild(ttf);
    scene->addChild(fnt);
    engine::Frame frame;
    engine::Director::getInstance().renderFrame(frame);
    const engine::Color3B red(255, 0, 0), green(0, 255, 0);
    EXPECT_GT(pixelsNear(frame, red, 200, 250, 400, 350), 100);
    EXPECT_EQ(pixelsNear(frame, red, 700, 250, 900, 350), 0);
    EXPECT_GT(pixelsNear(frame, green, 700, 250, 900, 350), 100);

    // The texts vanish in two ways, one through label opacity and one by hiding the widget, which
    // must hide its label too. A new frame has to be rendered before either shows in the pixels.
    ttf->setLabelsOpacity(0);
    fnt->setVisible(false);
    engine::Director::getInstance().renderFrame(frame);
    EXPECT_EQ(pixelsNear(frame, red, 200, 250, 400, 350), 0);
    EXPECT_EQ(pixelsNear(frame, green, 700, 250, 900, 350), 0);
}

}  // namespace
