// Progress bars: values, the two bars following a change, percentage text, placement.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"
#include "widgets/cProgressBar.h"
#include "widgets/cText.h"
#include "data/cXmlNode.h"
#include "engine/LabelBMFont.h"
#include "widgets/WidgetTestContent.h"

namespace {

// Builds one of the bar's three pictures. The rectangle is 100 wide, so a bar value reads directly
// as a width: 0.8 is 80. ZSort puts "dwn" at 1, "tmp" at 2 and "up" at 3, and the 0.5 show time
// enters the speed checked in the placement test.
std::string part(const char* name, bool withText) {
    std::string xml = std::string("<") + name + "><Picture Texture=\"" + EGG_SOURCE_DIR +
                      "/tests/widgets/data/bar.png\" Rect=\"0 0 100 20\" ZSort=\"" +
                      (std::string(name) == "dwn" ? "1" : std::string(name) == "tmp" ? "2" : "3") +
                      "\" ChangeShowPos=\"1\" ShowLenghtTimePos=\"0.5\">";
    // Only "dwn" is given a text, since percent() reads the percentage from there.
    if (withText) xml += "<Text Fnt=\"" + kFnt + "\" Text=\"\"/>";
    return xml + "</Picture></" + name + ">";
}

// Owns one bar per test. Call load() once only: a second call would overwrite the pointer and the
// first bar would never be released.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override { useTestContent(); }
    void TearDown() override {
        if (bar) bar->release();
        releaseTestObjects();
    }
    void load(const std::string& attributes) {
        std::string xml = "<ProgressBar " + attributes + ">" + part("dwn", true) + part("up", false) + part("tmp", false) +
                          "</ProgressBar>";
        pugi::xml_document doc;
        // A failed ASSERT in this helper leaves load() but not the calling test, which then
        // carries on with a null bar.
        ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
        cXmlNode node(doc.first_child());
        bar = new cProgressBar();
        ASSERT_TRUE(bar->loadXML(&node, false));
    }
    void run(float seconds, float dt) {
        // The small margin absorbs rounding in the summed steps. Without it, run(1, 0.1) could
        // take an eleventh step if ten additions ended just short of 1.
        for (float t = 0.f; t < seconds - 1e-5f; t += dt) bar->update(dt);
    }
    // A bar's length is the width of its cut texture rectangle, not a scale.
    float width(cPicture* p) const { return p->sprite->getTextureRect().size.width; }
    std::string percent() const { return bar->dwn->text->getText(); }

    cProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, LoadsAttributesAndThreeHiddenPictures) {
    load("Animate=\"1\" Speed=\"2\" SpeedTmp=\"0.5\" ShowPercent=\"1\" Max=\"100\"");
    EXPECT_TRUE(bar->animate);
    EXPECT_FLOAT_EQ(bar->speed, 2.f);
    EXPECT_FLOAT_EQ(bar->speedTmp, 0.5f);
    EXPECT_TRUE(bar->showPercent);
    EXPECT_FLOAT_EQ(bar->max, 100.f);
    EXPECT_EQ(bar->direction, 1);
    for (cPicture* p : {bar->dwn, bar->up, bar->tmp}) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParent(), bar);
        EXPECT_FALSE(p->isVisible());
        ASSERT_NE(p->sprite, nullptr);
    }
    EXPECT_EQ(bar->getChildren()[0], bar->dwn);
    EXPECT_NE(bar->dwn->text, nullptr);

    // A null element is refused and leaves the default max of 1 in place.
    cProgressBar* none = new cProgressBar();
    EXPECT_FALSE(none->loadXML(nullptr, false));
    EXPECT_FLOAT_EQ(none->max, 1.f);
    none->release();
}

// The target is the value divided by Max and held between 0 and 1: 33.3 of 100 gives 0.333 and
// "33%", 150 gives 1, -20 gives 0. No update() runs here, so setVal has to write the text itself.
TEST_F(ProgressBarTest, ValueIsCappedAtMaxAndWrittenAsPercent) {
    load("ShowPercent=\"1\" Max=\"100\"");
    struct Case {
        float value, target;
        const char* text;
    };
    const Case cases[] = {{150.f, 1.f, "100%"}, {100.f, 1.f, "100%"}, {50.f, 0.5f, "50%"},
                          {33.3f, 0.333f, "33%"}, {0.f, 0.f, "0%"}, {-20.f, 0.f, "0%"}};
    for (const Case& c : cases) {
        bar->setVal(c.value);
        EXPECT_NEAR(bar->target, c.target, 1e-6) << c.value;
        EXPECT_EQ(percent(), c.text) << c.value;
    }
    // setInitVal moves both bars to the value at once, whereas setVal sets a target that update()
    // approaches.
    bar->setInitVal(150.f);
    EXPECT_FLOAT_EQ(bar->upValue, 1.f);
    EXPECT_FLOAT_EQ(width(bar->up), 100.f);
    EXPECT_FLOAT_EQ(width(bar->tmp), 100.f);
}

// Both bars start at 0.8 and head for 0.5. After 0.3 s "up" has lost 0.3 and arrived, while "tmp"
// at half the speed has lost 0.15 and stands at 0.65.
TEST_F(ProgressBarTest, ShrinkingBarReachesTargetAndStays) {
    load("Speed=\"1\" SpeedTmp=\"0.5\" ShowPercent=\"1\"");
    bar->setDirection(-1);
    bar->setInitVal(0.8f);
    EXPECT_FLOAT_EQ(width(bar->up), 80.f);
    bar->showPicture();
    EXPECT_TRUE(bar->animate);
    bar->setVal(0.5f);
    bar->update(0.1f);
    EXPECT_NEAR(bar->upValue, 0.7f, 1e-5);
    bar->update(0.1f);
    bar->update(0.1f);
    EXPECT_NEAR(bar->upValue, 0.5f, 1e-5);  // 0.3 s at one bar per second
    EXPECT_NEAR(bar->tmpValue, 0.65f, 1e-5);
    // One more second would carry "up" to -0.5 and "tmp" to 0.15 if they did not stop at the
    // target.
    run(1.f, 0.1f);
    EXPECT_FLOAT_EQ(bar->upValue, 0.5f);
    EXPECT_FLOAT_EQ(bar->tmpValue, 0.5f);
    EXPECT_FLOAT_EQ(width(bar->up), 50.f);
    EXPECT_FLOAT_EQ(width(bar->tmp), 50.f);
    EXPECT_FLOAT_EQ(width(bar->dwn), 100.f);
    EXPECT_EQ(percent(), "50%");
}

// From 0.2, a step of 0.1 s adds 0.2 to "up" and 0.1 to "tmp". The next 0.15 s would take "up"
// from 0.4 to 0.7, past the target of 0.6, while "tmp" only reaches 0.45.
TEST_F(ProgressBarTest, GrowingBarsFollowAtTheirOwnSpeeds) {
    load("Speed=\"2\" SpeedTmp=\"1\" ShowPercent=\"1\"");
    bar->setInitVal(0.2f);
    bar->showPicture();
    bar->setVal(0.6f);
    bar->update(0.1f);
    EXPECT_NEAR(bar->upValue, 0.4f, 1e-5);
    EXPECT_NEAR(bar->tmpValue, 0.3f, 1e-5);
    EXPECT_NEAR(width(bar->up), 40.f, 1e-3);
    EXPECT_NEAR(width(bar->tmp), 30.f, 1e-3);
    EXPECT_EQ(percent(), "30%");  // the percentage follows the trailing bar
    bar->update(0.15f);
    EXPECT_FLOAT_EQ(bar->upValue, 0.6f);  // overshoot is cut at the target
    EXPECT_NEAR(bar->tmpValue, 0.45f, 1e-5);
}

// setVal may be called while the bar is hidden; the target waits. Hidden time is not made up
// afterwards: the first 0.5 s is lost, and only the 0.5 s after showPicture() moves the bar.
TEST_F(ProgressBarTest, OnlyAShownBarAnimates) {
    load("Speed=\"1\" SpeedTmp=\"1\"");
    bar->setInitVal(0.f);
    bar->setVal(1.f);
    bar->update(0.5f);  // not shown yet: `animate` is off
    EXPECT_FLOAT_EQ(bar->upValue, 0.f);
    bar->showPicture();
    for (cPicture* p : {bar->dwn, bar->up, bar->tmp}) EXPECT_TRUE(p->isVisible());
    bar->update(0.5f);
    EXPECT_FLOAT_EQ(bar->upValue, 0.5f);
    bar->hidePicture();
    EXPECT_FALSE(bar->isVisible());
    bar->update(0.5f);
    EXPECT_FLOAT_EQ(bar->upValue, 0.5f);
}

// Dividing 5 by a max of 0 would give infinity, so a zero max has to yield an empty bar.
TEST_F(ProgressBarTest, ZeroMaxNeverGivesAnEndlessBar) {
    load("Max=\"0\" ShowPercent=\"1\"");
    bar->setInitVal(5.f);
    EXPECT_FLOAT_EQ(bar->target, 0.f);
    EXPECT_FLOAT_EQ(width(bar->up), 0.f);
    EXPECT_EQ(percent(), "0%");
}

TEST_F(ProgressBarTest, StartPositionsAndZOrder) {
    load("");
    bar->SetAllStartPos(engine::Vec2(0.f, 0.f), engine::Vec2(30.f, 40.f));
    for (cPicture* p : {bar->dwn, bar->up, bar->tmp}) {
        EXPECT_FLOAT_EQ(p->showBeginPos.x, 0.f);
        EXPECT_FLOAT_EQ(p->showEndPos.y, 40.f);
        // The way from (0, 0) to (30, 40) is 50 long, and the time is the 0.5 s from part() plus
        // 0.001, giving a speed of about 99.8. The direction is the unit vector 30/50 and 40/50.
        EXPECT_NEAR(p->posSpeed, 50.f / 0.501f, 1e-3);
        EXPECT_FLOAT_EQ(p->posDir.x, 0.6f);
        EXPECT_FLOAT_EQ(p->posDir.y, 0.8f);
    }
    // The base is added to 1, 2 and 3 in the order "dwn", "tmp", "up". A float still holds these
    // numbers exactly, so neighbouring orders stay distinct.
    bar->SetStartZorder(3000000);
    EXPECT_EQ(bar->dwn->zSort, 3000001);
    EXPECT_EQ(bar->tmp->zSort, 3000002);
    EXPECT_EQ(bar->up->zSort, 3000003);
    EXPECT_FLOAT_EQ(bar->up->sprite->getGlobalZOrder(), 3000003.f);
    EXPECT_FLOAT_EQ(bar->dwn->sprite->getGlobalZOrder(), 3000001.f);
}

}  // namespace
