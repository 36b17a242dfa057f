// The show / hide machine: steps, derived speeds, jelly, waiting for another picture.
#include <cmath>

#include "PictureFixture.h"
#include "widgets/cPathLabelTTF.h"
#include "widgets/cText.h"

using engine::Vec2;

namespace {
// Loads pictures from XML, starts a show or a hide, steps time in frames of mostly 0.05 s and
// compares showState with the values on the picture and its sprite. A show runs through Showing
// and an optional Jelly to Shown, a hide runs through Hiding to Hidden, and a picture can sit in
// Waiting before its show starts. The expected values in mid-step use a speed of change /
// (duration + 0.001), so a 0.5 s fade divides by 0.501, while the exact end value appears once the
// duration is over. This string is that fade, from 0 to 1, and several tests append it to their
// attributes.
const std::string kFade = "ChangeShowTransporent=\"1\" ShowBeginTransporent=\"0\" ShowEndTransporent=\"1\" "
                          "ShowLenghtTimeTransporent=\"0.5\" ";
}

TEST_F(PictureTest, FadeReachesOpacity127AfterAQuarterSecond) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + kFade));
    ASSERT_NE(p, nullptr);
    p->showPicture();
    EXPECT_EQ(p->showState, ShowStateShowing);
    EXPECT_EQ(p->sprite->getOpacity(), 0);  // start value applied at once
    EXPECT_TRUE(p->sprite->isOpacityModifyRGB());
    frames(5, 0.05f);
    // Five frames make 0.25 s, and 0.25 / 0.501 * 255 = 127.2 is cut to 127. The same quotient,
    // 0.499, keeps alpha just under one half.
    EXPECT_EQ(p->sprite->getOpacity(), 127);
    EXPECT_LT(p->alpha, 0.5f);
    frames(5, 0.05f);
    // The line alone would reach only 0.5 / 0.501 * 255 = 254.5 here, so 255 shows that the end
    // value is assigned when the step finishes.
    EXPECT_EQ(p->sprite->getOpacity(), 255);
    EXPECT_EQ(p->showState, ShowStateShown);
}

TEST_F(PictureTest, LongFramesAreClampedForTransitions) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + kFade));
    p->showPicture();
    frames(1, 0.25f);  // counts as 0.05 s
    EXPECT_NEAR(p->transitionTime, 0.05f, 1e-6f);
    // With the clamp this is 0.05 / 0.501 * 255 = 25.4, cut to 25; an unclamped frame of 0.25 s
    // would already give 127.
    EXPECT_EQ(p->sprite->getOpacity(), int(0.05f / 0.501f * 255.f));
}

TEST_F(PictureTest, FadeAlsoReachesTheTextLabels) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + kFade,
                                  "<Text Ttf=\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\" Text=\"a\" Size=\"20\"/>"));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->text, nullptr);
    p->showPicture();
    frames(5, 0.05f);
    ASSERT_NE(p->text->ttfLabel, nullptr);
    // The label inside the text widget must carry the same opacity as the sprite at 0.25 s, so the
    // fade has to be passed on through the widget.
    EXPECT_EQ(p->text->ttfLabel->getOpacity(), 127);
    EXPECT_TRUE(p->text->isVisible());
}

// A duration of 0.999 makes the divisor 1, so a mid-step value is simply the change times the
// seconds: 100 * 0.5 = 50 for the position and (2, 4) * 0.25 = (0.5, 1) for the scale. The row at
// 1.5 s checks that a finished step stays on its end value instead of running past it.
TEST_F(PictureTest, ShowStepsInterpolateAndEndOnTheirValues) {
    struct Case {
        const char* attrs;
        float at;  // seconds after showing
        Vec2 pos, scale;
        float rotate;
    } cases[] = {
        {"ChangeShowPos=\"1\" ShowBeginPos=\"0 0\" ShowEndPos=\"100 0\" ShowLenghtTimePos=\"0.999\"", 0.5f,
         Vec2(50, 0), Vec2(1, 1), 0.f},
        {"ChangeShowPos=\"1\" ShowBeginPos=\"0 0\" ShowEndPos=\"100 0\" ShowLenghtTimePos=\"0.999\"", 1.5f,
         Vec2(100, 0), Vec2(1, 1), 0.f},
        {"ChangeShowScale=\"1\" ShowBeginScale=\"0 0\" ShowEndScale=\"2 4\" ShowLenghtTimeScale=\"0.999\"", 0.25f,
         Vec2(0, 0), Vec2(0.5f, 1.f), 0.f},
        {"ChangeShowRotate=\"1\" ShowBeginRotate=\"0\" ShowEndRotate=\"90\" ShowLenghtTimeRotate=\"0.999\"", 0.5f,
         Vec2(0, 0), Vec2(1, 1), 45.f},
        // The end angle lies below the start: the rotation still heads for it.
        {"ChangeShowRotate=\"1\" ShowBeginRotate=\"90\" ShowEndRotate=\"0\" ShowLenghtTimeRotate=\"0.999\"", 0.5f,
         Vec2(0, 0), Vec2(1, 1), 45.f},
        // Zero duration: the end value on the first update.
        {"ChangeShowPos=\"1\" ShowBeginPos=\"0 0\" ShowEndPos=\"100 20\" ShowLenghtTimePos=\"0\"", 0.05f,
         Vec2(100, 20), Vec2(1, 1), 0.f},
    };
    for (const Case& c : cases) {
        cPicture* p = load(pictureXml(texAttr("sheet.png") + c.attrs));
        ASSERT_NE(p, nullptr);
        p->showPicture();
        // Rounding instead of truncating guards the frame count: a quotient such as 0.5 / 0.05 may
        // land just under 10 in float and would lose a frame.
        frames(int(std::lround(c.at / 0.05f)), 0.05f);
        EXPECT_NEAR(p->sprite->getPositionX(), c.pos.x, 0.1f) << c.attrs;
        EXPECT_NEAR(p->sprite->getPositionY(), c.pos.y, 0.1f) << c.attrs;
        EXPECT_NEAR(p->sprite->getScaleX(), c.scale.x, 0.01f) << c.attrs;
        EXPECT_NEAR(p->sprite->getScaleY(), c.scale.y, 0.01f) << c.attrs;
        EXPECT_NEAR(p->sprite->getRotation(), c.rotate, 0.1f) << c.attrs;
        // Each case loads its own picture, so the finished one leaves the scene before the next
        // row runs.
        p->removeFromParent();
    }
}

TEST_F(PictureTest, SecondScaleFollowsTheFirst) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") +
                                  "ChangeShowScale=\"1\" ShowBeginScale=\"0 0\" ShowEndScale=\"2 2\" "
                                  "ShowLenghtTimeScale=\"0.2\" ChangeShowScale2=\"1\" ShowBeginScale2=\"2 2\" "
                                  "ShowEndScale2=\"1 1\" ShowLenghtTimeScale2=\"0.5\""));
    ASSERT_NE(p, nullptr);
    p->showPicture();
    frames(2, 0.05f);  // first scale running
    // At t = 0.1 the first scale has covered 0.1 * 2 / 0.201 = 0.995 of its way to 2.
    EXPECT_NEAR(p->scale.x, 0.1f * 2.f / 0.201f, 1e-3f);
    frames(4, 0.05f);  // t = 0.3: second scale, counted from the start of showing
    EXPECT_EQ(p->showState, ShowStateShowing);
    // The line starts at 2 when showing starts, not when the first scale ends, so at t = 0.3 it
    // gives 2 - 0.3 / 0.501 = 1.401. Counting from the end of the first scale at 0.2 s would give
    // about 1.8, and the step would last until 0.7 s instead of 0.5 s.
    EXPECT_NEAR(p->scale.x, 2.f + (-1.f / 0.501f) * 0.3f, 1e-3f);
    EXPECT_NEAR(p->sprite->getScaleY(), p->scale.y, 1e-6f);
    frames(4, 0.05f);  // t = 0.5
    EXPECT_EQ(p->scale, Vec2(1, 1));
    EXPECT_EQ(p->showState, ShowStateShown);
}

TEST_F(PictureTest, HideWithoutStepsIsImmediate) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + kFade));
    p->showPicture();
    frames(20, 0.05f);
    // The attributes hold a show fade but no ChangeHide flag, so there is nothing to play back and
    // Hiding is skipped.
    p->hidePicture();
    EXPECT_EQ(p->showState, ShowStateHidden);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->sprite->isVisible());
}

TEST_F(PictureTest, HideFadeReplaysTheShowFadeBackwards) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + kFade +
                                  "ChangeHideTransporent=\"1\" HideEndTransporent=\"0.2\""));
    p->showPicture();
    frames(20, 0.05f);
    ASSERT_EQ(p->showState, ShowStateShown);
    p->hidePicture();
    EXPECT_EQ(p->showState, ShowStateHiding);
    EXPECT_EQ(p->sprite->getOpacity(), 255);  // from the show's end value
    frames(5, 0.05f);
    // The hide runs at the show's speed in the other direction: 1 - 0.25 / 0.501 = 0.501, and
    // times 255 that is 127.7, cut to 127.
    EXPECT_EQ(p->sprite->getOpacity(), int((1.f - 0.25f / 0.501f) * 255.f));
    frames(5, 0.05f);  // the show's fade duration
    EXPECT_EQ(p->showState, ShowStateHidden);
    // HideEndTransporent does not bend the line, which heads for the show's start value of 0. It
    // is only the value alpha is given when the step ends.
    EXPECT_FLOAT_EQ(p->alpha, 0.2f);
    EXPECT_FALSE(p->isVisible());
}

TEST_F(PictureTest, HidePositionAndScaleRunBackwards) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") +
                                  "ChangeShowPos=\"1\" ShowBeginPos=\"0 0\" ShowEndPos=\"100 0\" ShowLenghtTimePos=\"0.999\" "
                                  "ChangeShowScale=\"1\" ShowBeginScale=\"1 1\" ShowEndScale=\"3 3\" ShowLenghtTimeScale=\"0.999\" "
                                  "ChangeHidePos=\"1\" ChangeHideScale=\"1\""));
    p->showPicture();
    // 1.25 s is past both 0.999 s steps, so the hide starts from the full end values (100, 0) and
    // (3, 3).
    frames(25, 0.05f);
    p->hidePicture();
    frames(10, 0.05f);
    // Halfway back after 0.5 s: 100 - 100 * 0.5 = 50 for the position and 3 - 2 * 0.5 = 2 for the
    // scale.
    EXPECT_NEAR(p->pos.x, 50.f, 0.1f);
    EXPECT_NEAR(p->scale.x, 2.f, 0.01f);
    // Eleven more frames bring the hide to 1.05 s, past 0.999 s, so both values must equal the
    // show's start values exactly.
    frames(11, 0.05f);
    EXPECT_EQ(p->pos, Vec2(0, 0));
    EXPECT_EQ(p->scale, Vec2(1, 1));
    EXPECT_EQ(p->showState, ShowStateHidden);
}

TEST_F(PictureTest, HideRotateFlagStillFinishes) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") +
                                  "ChangeShowRotate=\"1\" ShowBeginRotate=\"0\" ShowEndRotate=\"90\" "
                                  "ShowLenghtTimeRotate=\"0.2\" ChangeHideRotate=\"1\""));
    p->showPicture();
    frames(10, 0.05f);
    EXPECT_FLOAT_EQ(p->rotate, 90.f);
    p->hidePicture();
    frames(2, 0.05f);
    // 0.1 s into the way back the angle is 90 - 0.1 * 90 / 0.201 = 45.2.
    EXPECT_NEAR(p->rotate, 90.f - 0.1f * 90.f / 0.201f, 0.01f);
    frames(3, 0.05f);
    EXPECT_EQ(p->showState, ShowStateHidden);
    EXPECT_FLOAT_EQ(p->rotate, 0.f);
}

TEST_F(PictureTest, JellyWobblesThenRestoresTheScale) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + "Scale=\"1 1\"",
                                  "<PostShow PostShow=\"1\" MaxTimePostShow=\"0.2\" Jelly_radius=\"0.5\" Jelly_speed=\"10\"/>"));
    p->showPicture();
    EXPECT_EQ(p->showState, ShowStateJelly);  // no show steps: straight to the wobble
    frames(2, 0.05f);
    // The wobble adds radius * sin(speed * t) to x and radius * cos(speed * t) to y. With t = 0.1
    // and speed 10 the argument is 1, which gives scales of about 1.42 and 1.27.
    EXPECT_NEAR(p->sprite->getScaleX(), 1.f + 0.5f * std::sin(1.f), 1e-4f);
    EXPECT_NEAR(p->sprite->getScaleY(), 1.f + 0.5f * std::cos(1.f), 1e-4f);
    // The total is now 0.25 s, past MaxTimePostShow of 0.2 s; the scale has to return to 1 rather
    // than keep the last wobble.
    frames(3, 0.05f);
    EXPECT_EQ(p->showState, ShowStateShown);
    EXPECT_FLOAT_EQ(p->sprite->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(p->sprite->getScaleY(), 1.f);
}

TEST_F(PictureTest, WaitsForAnotherPictureAndItsDelay) {
    cPicture* first = load(pictureXml(texAttr("sheet.png") + kFade));
    cPicture* second = load(pictureXml(texAttr("sheet.png")));
    first->showPicture();
    second->showPictureAfterAnotherPicture(first, 0.1f);
    EXPECT_EQ(second->showState, ShowStateWaiting);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(second->sprite->isVisible());
    // The delay already loses 0.05 in the frame that finishes the first picture, so 0.05 of the
    // 0.1 is left here, 0 after the next frame and less than zero only after the one that follows.
    frames(10, 0.05f);  // first done after 0.5 s
    EXPECT_EQ(first->showState, ShowStateShown);
    EXPECT_EQ(second->showState, ShowStateWaiting);
    frames(1, 0.05f);  // the delay is used up but must drop below zero
    EXPECT_EQ(second->showState, ShowStateWaiting);
    frames(1, 0.05f);
    EXPECT_NE(second->showState, ShowStateWaiting);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->waitFor, nullptr);
}

TEST_F(PictureTest, AwaitedPictureRemovedWhileWaiting) {
    cPicture* first = load(pictureXml(texAttr("sheet.png") + kFade));
    cPicture* second = load(pictureXml(texAttr("sheet.png")));
    first->showPicture();
    second->showPictureAfterAnotherPicture(first, 0.f);
    first->removeFromParent();  // no longer updated; the waiting picture keeps it alive
    // 0.6 s would be enough for the 0.5 s fade, yet the removed picture stays in Showing, so the
    // wait cannot end by itself.
    frames(12, 0.05f);
    EXPECT_EQ(second->showState, ShowStateWaiting);
    EXPECT_EQ(second->waitFor, first);
    EXPECT_EQ(first->showState, ShowStateShowing);
    second->hideNowPicture();  // ends the wait and lets the other picture go
    // The first picture must not be read from here on, as the reference just dropped may have been
    // its last.
    EXPECT_EQ(second->waitFor, nullptr);
}

TEST_F(PictureTest, HideNowHidesAtOnce) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + kFade + "ChangeHideTransporent=\"1\""));
    p->showPicture();
    // The picture has a hide fade that hidePicture would play through Hiding; this call skips it,
    // and the later frames check that no leftover step changes the state.
    p->hideNowPicture();
    EXPECT_EQ(p->showState, ShowStateHidden);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->sprite->isVisible());
    frames(3, 0.05f);
    EXPECT_EQ(p->showState, ShowStateHidden);
}
