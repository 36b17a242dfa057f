// A picture in the middle of its show transition, drawn by the software renderer and
// compared with a committed image (regenerate with EGG_UPDATE_GOLDEN=1 after a deliberate
// change, and look at the image before committing it).
#include "PictureFixture.h"
#include "engine/Renderer.h"
#include "support/GoldenImage.h"

namespace {
constexpr int kW = 320, kH = 180;

engine::AffineTransform designToSmallFrame() {
    engine::AffineTransform t;
    t.d = -1.f;  // y up in design space, rows top to bottom in the frame
    t.ty = float(kH);
    return t;
}
}  // namespace

TEST_F(PictureTest, GoldenMidShowTransition) {
    // Moving, growing, turning and fading in over 0.5 s; drawn at 0.25 s.
    cPicture* mover = load(pictureXml(
        texAttr("badge.png") +
        "Rect=\"0 0 64 64\" ChangeShowPos=\"1\" ShowBeginPos=\"40 90\" ShowEndPos=\"240 90\" ShowLenghtTimePos=\"0.5\" "
        "ChangeShowScale=\"1\" ShowBeginScale=\"0.5 0.5\" ShowEndScale=\"1.5 1\" ShowLenghtTimeScale=\"0.5\" "
        "ChangeShowRotate=\"1\" ShowBeginRotate=\"0\" ShowEndRotate=\"90\" ShowLenghtTimeRotate=\"0.5\" "
        "ChangeShowTransporent=\"1\" ShowBeginTransporent=\"0\" ShowEndTransporent=\"1\" "
        "ShowLenghtTimeTransporent=\"0.5\" ZSort=\"2\""));
    // Behind it: an animated sheet on frame 5 and a flipped, additive copy of the badge.
    cPicture* sheet = load(pictureXml(texAttr("sheet.png") +
                                      "Pos=\"60 130\" Rect=\"0 0 64 64\" Animation_count=\"8\" PlayAnimation=\"1\" "
                                      "Animation_length=\"0.4\" Animation_columns_rows=\"4 2\""));
    cPicture* glow = load(pictureXml(texAttr("badge.png") +
                                     "Pos=\"270 45\" Rect=\"0 0 64 64\" FlipY=\"1\" Scale=\"0.75 0.75\" Blend=\"1\" "
                                     "BlendSrc=\"GL_ONE\" BlendDst=\"GL_ONE\""));
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(glow, nullptr);
    mover->showPicture();
    sheet->showPicture();
    glow->showPicture();
    frames(5, 0.05f);
    ASSERT_EQ(mover->showState, ShowStateShowing);
    ASSERT_EQ(sheet->sprite->getTextureRect(), engine::Rect(64, 64, 64, 64));

    engine::Frame frame;
    frame.resize(kW, kH);
    engine::Director::getInstance().getRenderer().renderScene(scene, frame, designToSmallFrame(),
                                                              engine::Color4B(20, 30, 50, 255));
    EXPECT_TRUE(golden::matches(frame, "picture_mid_show"));
}
