// Frame animation, fixed frames, texture scrolling and culling.
#include <cmath>

#include "PictureFixture.h"
#include "engine/Texture2D.h"

using engine::Rect;
using engine::Vec2;

namespace {
// 8 frames of 64 x 64 in 4 columns and 2 rows, 0.8 s per cycle.
std::string sheet(const std::string& extra, const std::string& grid = "4 2") {
    // A frame lasts 0.8 / 8 = 0.1 s, which the times in the tests below build on. `extra` goes
    // into the same element, after the grid.
    return pictureXml(texAttr("sheet.png") + "Rect=\"0 0 64 64\" Animation_count=\"8\" PlayAnimation=\"1\" "
                                             "Animation_length=\"0.8\" Animation_columns_rows=\"" +
                      grid + "\" " + extra);
}
}  // namespace

// Both step sizes add up to 0.5 s, so the frame is 0.5 / 0.1 = 5. With 4 columns that is column 5
// % 4 = 1 and row 5 / 4 = 1, origin (64, 64). In reverse it is frame 7 - 5 = 2, origin (128, 0).
// Without columns frame 5 lies at y = 5 * 64 = 320.
TEST_F(PictureTest, FrameAtHalfASecond) {
    struct Case {
        const char* extra;
        const char* grid;
        int frames;
        float dt;
        Vec2 origin;
    } cases[] = {
        {"", "4 2", 10, 0.05f, Vec2(64, 64)},                         // frame 5: column 1, row 1
        {"", "4 2", 30, 1.f / 60.f, Vec2(64, 64)},                    // the same at 60 frames a second
        {"Animation_reverse=\"1\"", "4 2", 10, 0.05f, Vec2(128, 0)},  // frame 2
        {"Animation_loop=\"1\"", "4 2", 10, 0.05f, Vec2(64, 64)},     // looping changes nothing yet
        {"", "0 0", 10, 0.05f, Vec2(0, 320)},                         // no columns: one frame per row
    };
    for (const Case& c : cases) {
        cPicture* p = load(sheet(c.extra, c.grid));
        ASSERT_NE(p, nullptr);
        frames(c.frames, c.dt);
        EXPECT_EQ(p->sprite->getTextureRect(), Rect(c.origin.x, c.origin.y, 64, 64)) << c.extra;
        EXPECT_TRUE(p->isPlayAnimation());
        p->removeFromParent();
    }
}

TEST_F(PictureTest, FrameRectangleIgnoresTheOriginOfRect) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + "Rect=\"64 64 64 64\" Animation_count=\"8\" "
                                                         "PlayAnimation=\"1\" Animation_length=\"0.8\" "
                                                         "Animation_columns_rows=\"4 2\""));
    // Until the first update the sprite shows the rectangle as loaded. Afterwards the origin comes
    // from the frame number alone and only the size of Rect is kept, so frame 0 starts at (0, 0).
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(64, 64, 64, 64));
    frames(1, 0.05f);
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(0, 0, 64, 64));
}

TEST_F(PictureTest, NonLoopingAnimationStopsOnItsLastFrame) {
    cPicture* p = load(sheet(""));
    // 17 steps make 0.85 s. The last frame is 7: column 3, row 1, origin (192, 64), and it stays
    // there when more frames run.
    frames(17, 0.05f);  // past 0.8 s
    EXPECT_FALSE(p->isPlayAnimation());
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(192, 64, 64, 64));
    frames(5, 0.05f);
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(192, 64, 64, 64));
    // Restarting begins at time 0.
    p->setPlayAnimation(true);
    EXPECT_FLOAT_EQ(p->frameTime, 0.f);
    frames(1, 0.05f);
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(0, 0, 64, 64));
}

TEST_F(PictureTest, LoopingAnimationWraps) {
    cPicture* p = load(sheet("Animation_loop=\"1\""));
    // 0.78 s is still inside the last tenth of the cycle, so frame 7 is shown.
    frames(26, 0.03f);  // 0.78 s
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(192, 64, 64, 64));
    frames(1, 0.03f);  // 0.81 s: past the cycle, back to the start
    EXPECT_TRUE(p->isPlayAnimation());
    // The 0.01 s beyond the cycle is dropped, not carried into the next one.
    EXPECT_FLOAT_EQ(p->frameTime, 0.f);
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(0, 0, 64, 64));
    // 0.12 s after the wrap is frame 1.
    frames(4, 0.03f);
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(64, 0, 64, 64));
}

TEST_F(PictureTest, LongFrameAdvancesTheAnimationByAtMostAFrameClamp) {
    cPicture* p = load(sheet(""));
    // A step of 0.2 s counts as 0.05 s. Taken in full it would already show frame 2 at (128, 0).
    frames(1, 0.2f);
    EXPECT_FLOAT_EQ(p->frameTime, 0.05f);
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(0, 0, 64, 64));
}

// Frame 6 in 4 columns is column 2, row 1. Numbers outside 0 to 7 are limited to that range, so 20
// gives frame 7 and -3 gives frame 0. Without a grid the fixed frames run along the first row, 3 *
// 64 = 192, whereas a playing animation without columns runs down the sheet.
TEST_F(PictureTest, FixedFrames) {
    struct Case {
        const char* grid;
        int frame;
        Vec2 origin;
    } cases[] = {
        {"Animation_columns_rows=\"4 2\"", 6, Vec2(128, 64)},
        {"Animation_columns_rows=\"4 2\"", 20, Vec2(192, 64)},  // limited to the last frame
        {"Animation_columns_rows=\"4 2\"", -3, Vec2(0, 0)},
        {"", 3, Vec2(192, 0)},  // no columns: every frame in the first row
    };
    for (const Case& c : cases) {
        cPicture* p = load(pictureXml(texAttr("sheet.png") + "Rect=\"0 0 64 64\" Animation_count=\"8\" " + c.grid));
        p->setPictureFrame(c.frame);
        EXPECT_TRUE(p->fixedFrameOn);
        frames(1, 0.05f);
        EXPECT_EQ(p->sprite->getTextureRect(), Rect(c.origin.x, c.origin.y, 64, 64)) << c.frame;
        p->removeFromParent();
    }
}

// The offset is direction * uvTime / rectangle size with the whole part removed. For "32 0" that
// is 32 * 3 / 64 = 1.5, leaving 0.5. For "-32 16" it is -1.5, leaving -0.5 with the sign kept, and
// 16 * 3 / 64 = 0.75.
TEST_F(PictureTest, TextureScrollingKeepsTheFractionalOffset) {
    struct Case {
        const char* direct;
        Vec2 offset;
    } cases[] = {
        {"32 0", Vec2(0.5f, 0.f)},      // 1.5 texture widths
        {"-32 16", Vec2(-0.5f, 0.75f)},  // truncated toward zero
    };
    for (const Case& c : cases) {
        cPicture* p = load(pictureXml(texAttr("badge.png") + "Rect=\"0 0 64 64\"",
                                      std::string("<AnimateUV AnimateUV=\"1\" SpeedUV=\"0.001\" DirectUV=\"") +
                                          c.direct + "\"/>"));
        ASSERT_NE(p, nullptr);
        // Before the first update the coordinates are still those of the plain rectangle.
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(p->sprite->getTexCoord(corner), p->sprite->getBaseTexCoord(corner));
        frames(60, 0.05f);  // uvTime = 3
        EXPECT_NEAR(p->uvTime, 3.0, 1e-5);
        EXPECT_NEAR(p->uvOffset.x, c.offset.x, 1e-4f) << c.direct;
        EXPECT_NEAR(p->uvOffset.y, c.offset.y, 1e-4f) << c.direct;
        for (int corner = 0; corner < 4; ++corner) {
            Vec2 want = p->sprite->getBaseTexCoord(corner) + p->uvOffset;
            EXPECT_NEAR(p->sprite->getTexCoord(corner).x, want.x, 1e-6f);
            EXPECT_NEAR(p->sprite->getTexCoord(corner).y, want.y, 1e-6f);
        }
        // The texture rectangle stays as it was: only the coordinates move.
        EXPECT_EQ(p->sprite->getTextureRect(), Rect(0, 0, 64, 64));
        p->removeFromParent();
    }
}

// The scroll offset is divided by the size of the rectangle, which is 0 here; an infinite or
// undefined offset would spread to the texture coordinates.
TEST_F(PictureTest, ScrollingWithAnEmptyRectDoesNotDivideByZero) {
    cPicture* p = load(pictureXml(texAttr("badge.png") + "Rect=\"0 0 0 0\"",
                                  "<AnimateUV AnimateUV=\"1\" SpeedUV=\"0.001\" DirectUV=\"5 5\"/>"));
    frames(3, 0.05f);
    EXPECT_TRUE(std::isfinite(p->uvOffset.x));
    EXPECT_TRUE(std::isfinite(p->uvOffset.y));
}

TEST_F(PictureTest, SpriteUVOffsetIsRelativeToTheBase) {
    SpriteUV* s = SpriteUV::createWithFile(dataFile("badge.png"));
    ASSERT_NE(s->getTexture(), nullptr);
    s->setTextureRect(Rect(16, 16, 32, 32));
    // Read after setTextureRect(), because the rectangle decides the base coordinates.
    Vec2 base = s->getTexCoord(SpriteUV::BL);
    s->setTextureOffsetConst(Vec2(0.25f, 0.5f));
    s->setTextureOffsetConst(Vec2(0.25f, 0.5f));  // not cumulative
    EXPECT_NEAR(s->getTexCoord(SpriteUV::BL).x, base.x + 0.25f, 1e-6f);
    EXPECT_NEAR(s->getTexCoord(SpriteUV::BL).y, base.y + 0.5f, 1e-6f);
    EXPECT_EQ(s->getTexture()->getWrapS(), engine::Texture2D::Wrap::Repeat);
    // A missing file still gives a sprite, untextured.
    SpriteUV* missing = SpriteUV::createWithFile("nowhere/none.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTexture(), nullptr);
    // Nothing is compared here: the call only has to return without a texture to work on.
    missing->setTextureOffsetConst(Vec2(0.5f, 0.5f));
}

TEST_F(PictureTest, CullingHidesTheSpriteAndPausesItsWork) {
    Rect view(0, 0, 200, 200);
    cPicture* p = load(sheet("Pos=\"300 100\" " + std::string("ChangeShowTransporent=\"1\" ShowBeginTransporent=\"0\" "
                                                                "ShowLenghtTimeTransporent=\"0.5\"")));
    p->cullEnabled = true;
    // The picture keeps the address of `view`, so the later change of `view` takes effect without
    // setting it again, and `view` has to live while frames are stepped. At x = 300 and 64 wide
    // the picture covers 268 to 332, outside the first view and inside the second.
    p->cullRect = &view;
    p->showPicture();
    frames(5, 0.05f);
    EXPECT_FALSE(p->sprite->isVisible());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->showState, ShowStateShowing);  // culling does not touch the show state
    EXPECT_FLOAT_EQ(p->transitionTime, 0.f);
    EXPECT_FLOAT_EQ(p->frameTime, 0.f);
    view = Rect(0, 0, 400, 200);
    frames(2, 0.05f);
    EXPECT_TRUE(p->sprite->isVisible());
    // Only the two visible steps count, 2 * 0.05 = 0.1 s. The 0.25 s spent outside the view is not
    // made up for.
    EXPECT_NEAR(p->transitionTime, 0.1f, 1e-6f);
    EXPECT_NEAR(p->frameTime, 0.1f, 1e-6f);
}

TEST_F(PictureTest, ScrollingAndFramesTogether) {
    cPicture* p = load(pictureXml(texAttr("sheet.png") + "Rect=\"0 0 64 64\" Animation_count=\"8\" "
                                                         "Animation_columns_rows=\"4 2\"",
                                  "<AnimateUV AnimateUV=\"1\" SpeedUV=\"0.001\" DirectUV=\"16 0\"/>"));
    p->setPictureFrame(1);
    // The offset is 16 * 1 / 64 = 0.25 and is added to the coordinates of the frame being shown,
    // so the left edge ends at 0.25 + 0.25 = 0.5.
    frames(20, 0.05f);  // uvTime 1: a quarter of the frame width
    EXPECT_EQ(p->sprite->getTextureRect(), Rect(64, 0, 64, 64));
    EXPECT_NEAR(p->uvOffset.x, 0.25f, 1e-5f);
    const Vec2 base = p->sprite->getBaseTexCoord(SpriteUV::BL);
    EXPECT_NEAR(base.x, 0.25f, 1e-6f);  // frame 1 starts a quarter into the sheet
    EXPECT_NEAR(p->sprite->getTexCoord(SpriteUV::BL).x, 0.5f, 1e-5f);
}
