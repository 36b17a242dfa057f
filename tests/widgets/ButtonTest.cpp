// Buttons: the four looks, touches through the engine's dispatcher, copies.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "widgets/SpriteUV.h"
#include "widgets/cButton.h"
#include "audio/cMusic.h"
#include "data/cXmlNode.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "widgets/WidgetTestContent.h"

namespace {

// Sends touches through the engine's dispatcher to a button loaded from XML and checks its status,
// the texture rectangle it shows, the reports it makes and the click sound. The four looks are
// 64-pixel squares side by side in one texture, so a look is recognised by its x offset. The
// callback record() collects reports in a global list that SetUp empties and the tests count by
// status. The last test renders a frame and compares pixels instead.
const engine::Rect kNormal(0, 0, 64, 64), kHight(64, 0, 64, 64), kSelected(128, 0, 64, 64), kDisable(192, 0, 64, 64);

// Keeps whether a touch was passed, not the pointer, which need not outlive the callback.
struct Report {
    ePictureClickStatus status;
    void* sender;
    bool withTouch;
};
// Global because the free function record() fills it. It has to be cleared before each test, or
// old reports would be counted again.
std::vector<Report> g_reports;
void record(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch*) {
    g_reports.push_back({status, sender, touch != nullptr});
}
// Counts separately from g_reports, so a touch that reaches the picture behind is not mistaken for
// one on the button.
int g_behind = 0;
void behind(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) { ++g_behind; }

// The 64-pixel square is centred on (200, 200), so touches from 168 to 232 on both axes hit it.
std::string buttonXml(bool withSound) {
    std::string xml = "<Button NormalRect=\"0 0 64 64\" HightRect=\"64 0 64 64\" SelectedRect=\"128 0 64 64\""
                      " DisableRect=\"192 0 64 64\"><Picture Texture=\"" +
                      std::string(EGG_SOURCE_DIR) + "/tests/widgets/data/button4.png\" Rect=\"0 0 64 64\" Pos=\"200 200\">";
    if (withSound) xml += "<Music><Sound file=\"sounds/click.wav\"/></Music>";
    return xml + "</Picture></Button>";
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        useTestContent();
        engine::AudioEngine::install(&audio);
        g_reports.clear();
        g_behind = 0;
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        button = load(buttonXml(true));
        // Relies on the click statuses having the values 0 to 3; a status outside that range would
        // go unrecorded.
        for (int s = 0; s < 4; ++s) button->setClickUpDownMoveCancell(record, ePictureClickStatus(s));
    }
    void TearDown() override {
        releaseTestObjects();
        engine::AudioEngine::install(nullptr);
    }
    cButton* load(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        cXmlNode node(doc.first_child());
        cButton* b = cButton::create();
        EXPECT_TRUE(b->loadXML(&node));
        scene->addChild(b);
        return b;
    }
    engine::TouchDispatcher& touches() { return engine::Director::getInstance().getTouchDispatcher(); }
    // Reads the rectangle the sprite really uses, so a status that changed without its look is
    // noticed.
    engine::Rect shown() const { return button->sprite->getTextureRect(); }
    int reports(ePictureClickStatus s) const {
        int n = 0;
        for (const Report& r : g_reports) n += r.status == s;
        return n;
    }
    // A play call with a negative id is not counted, so the sound must have been given a valid
    // one.
    int clicksPlayed() const {
        int n = 0;
        for (const AudioCall& c : audio.calls()) n += c.op == "play" && c.file == "sounds/click.wav" && c.id >= 0;
        return n;
    }

    HeadlessAudioEngine audio;
    engine::Scene* scene = nullptr;
    cButton* button = nullptr;
};

TEST_F(ButtonTest, LoadsRectanglesAndStartsNormal) {
    EXPECT_TRUE(button->swallowTouches);
    EXPECT_TRUE(button->touchEnabled);
    EXPECT_EQ(button->normalRect, kNormal);
    EXPECT_EQ(button->hightRect, kHight);
    EXPECT_EQ(button->selectedRect, kSelected);
    EXPECT_EQ(button->disableRect, kDisable);
    EXPECT_EQ(button->getStatus(), ButtonNormal);
    EXPECT_EQ(shown(), kNormal);

    pugi::xml_document doc;
    // Without a Picture child the load has to fail, and so must a null node.
    doc.load_string("<Button NormalRect=\"0 0 1 1\"/>");
    cXmlNode node(doc.first_child());
    cButton* empty = cButton::create();
    EXPECT_FALSE(empty->loadXML(&node));
    EXPECT_FALSE(empty->loadXML(nullptr));
}

TEST_F(ButtonTest, SetStatusShowsTheLookOfEachStatus) {
    struct Case {
        int given;
        eButtonStatus stored;
        engine::Rect look;
    };
    // 7 and -1 are no valid status and must fall back to normal, both in the stored value and in
    // the look.
    const Case cases[] = {{1, ButtonHighlighted, kHight}, {2, ButtonSelected, kSelected}, {3, ButtonDisabled, kDisable},
                          {0, ButtonNormal, kNormal},     {7, ButtonNormal, kNormal},     {-1, ButtonNormal, kNormal}};
    for (const Case& c : cases) {
        // Starting from selected means that the normal cases have to change something; left over
        // from the case before, they would pass by themselves.
        button->setStatus(ButtonSelected);
        button->setStatus(c.given);
        EXPECT_EQ(button->getStatus(), c.stored) << c.given;
        EXPECT_EQ(shown(), c.look) << c.given;
    }
}

TEST_F(ButtonTest, PressAndReleaseInsideReportsBothAndPlaysTheClick) {
    touches().touchDown(1, engine::Vec2(200, 200));
    EXPECT_EQ(button->getStatus(), ButtonSelected);
    EXPECT_EQ(shown(), kSelected);
    ASSERT_EQ(reports(PictureClickDown), 1);
    EXPECT_EQ(g_reports[0].sender, button);
    EXPECT_TRUE(g_reports[0].withTouch);
    EXPECT_EQ(clicksPlayed(), 1);

    // The release is at another point of the box, because a press needs to end inside and not
    // where it began.
    touches().touchUp(1, engine::Vec2(210, 190));
    EXPECT_EQ(button->getStatus(), ButtonNormal);
    EXPECT_EQ(shown(), kNormal);
    EXPECT_EQ(reports(PictureClickUp), 1);
}

TEST_F(ButtonTest, DraggedOutsideStaysPressedAndEndsWithoutUp) {
    touches().touchDown(1, engine::Vec2(200, 200));
    // (500, 500) is outside the box. The button keeps its pressed look, and this move is not
    // reported: the count after the next move is 1.
    touches().touchMove(1, engine::Vec2(500, 500));
    EXPECT_EQ(button->getStatus(), ButtonSelected);
    EXPECT_EQ(shown(), kSelected);
    touches().touchMove(1, engine::Vec2(205, 205));  // back inside: still pressed, move reported
    EXPECT_EQ(button->getStatus(), ButtonSelected);
    EXPECT_EQ(reports(PictureClickMove), 1);
    touches().touchMove(1, engine::Vec2(500, 500));
    // Releasing outside ends the press and restores the look, but no up is reported, so nothing is
    // triggered.
    touches().touchUp(1, engine::Vec2(500, 500));
    EXPECT_EQ(button->getStatus(), ButtonNormal);
    EXPECT_EQ(shown(), kNormal);
    EXPECT_EQ(reports(PictureClickUp), 0);
}

TEST_F(ButtonTest, MovingOverHighlightsAndLeavingRestores) {
    touches().touchDown(1, engine::Vec2(600, 600));  // outside: nothing
    EXPECT_EQ(button->getStatus(), ButtonNormal);
    EXPECT_TRUE(g_reports.empty());
    EXPECT_EQ(clicksPlayed(), 0);
    // The touch began outside and slides in, so the button is highlighted and not selected.
    touches().touchMove(1, engine::Vec2(190, 210));
    EXPECT_EQ(button->getStatus(), ButtonHighlighted);
    EXPECT_EQ(shown(), kHight);
    EXPECT_EQ(reports(PictureClickMove), 1);
    touches().touchMove(1, engine::Vec2(195, 210));
    EXPECT_EQ(button->getStatus(), ButtonHighlighted);
    touches().touchMove(1, engine::Vec2(400, 210));
    EXPECT_EQ(button->getStatus(), ButtonNormal);
    EXPECT_EQ(shown(), kNormal);
    // Of the three moves, the two inside the box were reported and the one that left it was not.
    EXPECT_EQ(reports(PictureClickMove), 2);
}

TEST_F(ButtonTest, DisabledHiddenOrInactiveButtonsIgnoreTouches) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*prepare)(cButton*);
        bool reacts;
    };
    const Case cases[] = {
        {"enabled", [](cButton*) {}, true},
        {"disabled", [](cButton* b) { b->setStatus(ButtonDisabled); }, false},
        {"hidden", [](cButton* b) { b->setVisible(false); }, false},
        {"inactive", [](cButton* b) { b->activate_action(false); }, false},
    };
    for (const Case& c : cases) {
        cButton* b = load(buttonXml(true));
        // The position is added to the Pos from the XML: 200 + 0 and 200 + 300 give the centre
        // (200, 500).
        b->setPosition(engine::Vec2(0, 300));  // its box is (168..232, 468..532), away from `button`
        b->setClickUpDownMoveCancell(record, PictureClickDown);
        // Move has no callback here, so a reacting button makes exactly two reports although a
        // move is sent as well.
        b->setClickUpDownMoveCancell(record, PictureClickUp);
        c.prepare(b);
        const eButtonStatus before = b->getStatus();
        const engine::Rect look = b->sprite->getTextureRect();
        // Cleared after prepare, so what is counted below comes from these three touches.
        g_reports.clear();
        audio.clearCalls();
        touches().touchDown(2, engine::Vec2(200, 500));
        touches().touchMove(2, engine::Vec2(201, 501));
        touches().touchUp(2, engine::Vec2(200, 500));
        EXPECT_EQ(g_reports.size(), c.reacts ? 2u : 0u) << c.what;
        EXPECT_EQ(clicksPlayed(), c.reacts ? 1 : 0) << c.what;
        if (!c.reacts) {
            EXPECT_EQ(b->getStatus(), before) << c.what;
            EXPECT_EQ(b->sprite->getTextureRect(), look) << c.what;
        }
        // The next case puts its button in the same place, and this one would otherwise still lie
        // there and take touches.
        b->removeFromParent();
    }
}

TEST_F(ButtonTest, ReportedDownIsSwallowedFromPicturesBehind) {
    cPicture* back = cPicture::create();
    pugi::xml_document doc;
    doc.load_string(buttonXml(false).c_str());
    cXmlNode node(doc.first_child());
    back->loadXML(&node, false);
    scene->addChild(back, -1);  // drawn first, so touched after the button
    back->setClickUpDownMoveCancell(behind, PictureClickDown);
    touches().touchDown(1, engine::Vec2(200, 200));
    EXPECT_EQ(reports(PictureClickDown), 1);
    EXPECT_EQ(g_behind, 0);
    touches().touchUp(1, engine::Vec2(200, 200));

    // Swallowing depends on the report: with no callback the button still turns selected, yet the
    // picture behind gets the touch too.
    button->callbacks[PictureClickDown] = nullptr;  // nothing reported: the touch goes on
    touches().touchDown(1, engine::Vec2(200, 200));
    EXPECT_EQ(g_behind, 1);
    EXPECT_EQ(button->getStatus(), ButtonSelected);
}

TEST_F(ButtonTest, CancelledPressLooksNormalAgain) {
    touches().touchDown(1, engine::Vec2(200, 200));
    touches().touchCancel(1, engine::Vec2(200, 200));
    EXPECT_EQ(button->getStatus(), ButtonNormal);
    EXPECT_EQ(shown(), kNormal);
    EXPECT_EQ(reports(PictureClickCancel), 1);
    // A cancel restores the normal look after a press, but it must not enable a button that was
    // disabled.
    button->setStatus(ButtonDisabled);
    touches().touchDown(1, engine::Vec2(200, 200));
    touches().touchCancel(1, engine::Vec2(200, 200));
    EXPECT_EQ(button->getStatus(), ButtonDisabled);
}

TEST_F(ButtonTest, CopyTakesTheLooksAndTheTexture) {
    cButton* copy = cButton::create();
    scene->addChild(copy);
    copy->pos = engine::Vec2(400, 100);
    copy->setButton(button);
    EXPECT_EQ(copy->normalRect, kNormal);
    EXPECT_EQ(copy->selectedRect, kSelected);
    EXPECT_EQ(copy->disableRect, kDisable);
    ASSERT_NE(copy->sprite, nullptr);
    // The copy has its own sprite but uses the same texture as the original.
    EXPECT_EQ(copy->sprite->getTexture(), button->sprite->getTexture());
    // The highlighted rectangle is not compared above; it is checked here through the look it
    // gives.
    copy->setStatus(ButtonHighlighted);
    EXPECT_EQ(copy->sprite->getTextureRect(), kHight);
    ASSERT_NE(copy->music, nullptr);
    EXPECT_EQ(copy->music->file, "sounds/click.wav");
}

}  // namespace

namespace {

// The look a button shows is what the renderer draws at its place.
TEST_F(ButtonTest, DrawnFrameShowsTheCurrentLook) {
    struct Case {
        int status;
        engine::Color4B colour;
    };
    // Each status is paired with the colour that its square of the texture should give on screen.
    const Case cases[] = {{ButtonNormal, {0x30, 0x60, 0xc0, 255}},
                          {ButtonHighlighted, {0x60, 0xa0, 0xff, 255}},
                          {ButtonSelected, {0x20, 0x30, 0x70, 255}},
                          {ButtonDisabled, {0x80, 0x80, 0x80, 255}}};
    engine::Frame frame;
    for (const Case& c : cases) {
        button->setStatus(c.status);
        engine::Director::getInstance().renderFrame(frame);
        // The row computed below is right just for a frame 750 pixels high.
        ASSERT_EQ(frame.height, 750);
        // Frame rows count from the top while positions count from the bottom, so the button's
        // centre at y = 200 is row 550.
        const engine::Color4B p = frame.pixel(200, 750 - 200);
        // The tolerance of 2 allows for small rounding differences in the drawn colour.
        EXPECT_NEAR(p.r, c.colour.r, 2) << c.status;
        EXPECT_NEAR(p.g, c.colour.g, 2) << c.status;
        EXPECT_NEAR(p.b, c.colour.b, 2) << c.status;
    }
    // Outside the button nothing of it is drawn.
    const engine::Color4B outside = frame.pixel(300, 750 - 200);
    // The frame is left from the last case, the disabled one, so its grey is the colour to look
    // for. x = 300 lies well past the button's right edge at 232.
    EXPECT_FALSE(outside.r == 0x80 && outside.g == 0x80 && outside.b == 0x80);
}

}  // namespace
