/*
 * Checks how the picture is fitted into the window and how a window point becomes a design point.
 * Letterbox::fit gives the centred rectangle, contains() and toFrame() work on it, and
 * SdlInput::toDesign adds the Director's step from frame pixels to design units, where y grows up.
 * The Director is a singleton, so the point tests set it to the frame size before converting.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlInput.h"

namespace {

// FixedHeight keeps the design 750 high and lets the visible width follow the device's shape:
// 1024x768 shows 750 * 1024 / 768 = 1000 units across.
void setDevice(int w, int h) {
    engine::Director& d = engine::Director::getInstance();
    d.reset();
    d.setFrameSize(float(w), float(h));
    d.setDesignResolutionSize(1334.f, 750.f, engine::ResolutionPolicy::FixedHeight);
}

}  // namespace

struct BoxCase {
    const char* what;
    int windowW, windowH, frameW, frameH;
    int x, y, w, h;  // expected picture rectangle
};

class LetterboxFit : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxFit, PictureKeepsItsShapeAndIsCentred) {
    const BoxCase& c = GetParam();
    const Letterbox b = Letterbox::fit(c.windowW, c.windowH, c.frameW, c.frameH);
    EXPECT_EQ(b.x, c.x) << c.what;
    EXPECT_EQ(b.y, c.y) << c.what;
    EXPECT_EQ(b.width, c.w) << c.what;
    EXPECT_EQ(b.height, c.h) << c.what;
}

// The scale is the smaller of the two window-to-frame ratios. For 400x400 that is 400 / 1334, so
// the height is 224.9, rounded to 225, and the 175 rows left over put y at 87, the half dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterboxFit,
    ::testing::Values(BoxCase{"same size", 1334, 750, 1334, 750, 0, 0, 1334, 750},
                      BoxCase{"twice the size", 2668, 1500, 1334, 750, 0, 0, 2668, 1500},
                      BoxCase{"taller window: bars above and below", 1334, 1000, 1334, 750, 0, 125, 1334, 750},
                      BoxCase{"wider window: bars left and right", 2000, 750, 1334, 750, 333, 0, 1334, 750},
                      BoxCase{"small square window", 400, 400, 1334, 750, 0, 87, 400, 225},
                      BoxCase{"4:3 device in a 16:9 window", 1600, 900, 1024, 768, 200, 0, 1200, 900},
                      BoxCase{"minimised window", 0, 0, 1334, 750, 0, 0, 0, 0}));

TEST(Letterbox, MinimisedWindowContainsNothing) {
    const Letterbox b = Letterbox::fit(0, 0, 1334, 750);
    EXPECT_FALSE(b.contains(0.f, 0.f));
    // Starting from 1 proves that toFrame() writes both results even when the picture has no size
    // to divide by.
    float fx = 1.f, fy = 1.f;
    b.toFrame(10.f, 10.f, true, fx, fy);
    EXPECT_EQ(fx, 0.f);
    EXPECT_EQ(fy, 0.f);
}

// `inside` is about the raw window point, whatever `clamp` says.
struct PointCase {
    const char* what;
    int windowW, windowH, frameW, frameH;
    float wx, wy;
    bool clamp;
    bool inside;
    float designX, designY;
};

class WindowToDesign : public ::testing::TestWithParam<PointCase> {};

TEST_P(WindowToDesign, GoesThroughTheLetterboxAndTheDirector) {
    const PointCase& c = GetParam();
    setDevice(c.frameW, c.frameH);
    SdlInput input;
    // The frame size here must match the one given to setDevice(), as the two halves of the
    // conversion each use their own copy.
    input.setView(c.windowW, c.windowH, c.frameW, c.frameH);
    EXPECT_EQ(input.letterbox().contains(c.wx, c.wy), c.inside) << c.what;
    float x, y;
    input.toDesign(c.wx, c.wy, c.clamp, x, y);
    EXPECT_NEAR(x, c.designX, 0.01f) << c.what;
    EXPECT_NEAR(y, c.designY, 0.01f) << c.what;
}

// Without clamping a point on a bar maps outside the design: window y 100 is 25 above the picture,
// giving 750 + 25 = 775. The top edge belongs to the picture (y 125 is inside), the far corner
// does not (1334, 750 is outside). In the 4:3 case window x 800 is 600 into a picture 1200 wide,
// so frame x is 512 and design x 512 * 750 / 768 = 500.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowToDesign,
    ::testing::Values(
        PointCase{"top-left corner is the design top-left", 1334, 750, 1334, 750, 0, 0, false, true, 0, 750},
        PointCase{"window y grows down, design y up", 1334, 750, 1334, 750, 100, 650, false, true, 100, 100},
        PointCase{"doubled window halves the coordinates", 2668, 1500, 1334, 750, 1334, 750, false, true, 667, 375},
        PointCase{"bar above the picture is outside", 1334, 1000, 1334, 750, 10, 100, false, false, 10, 775},
        PointCase{"bar above clamps to the top edge", 1334, 1000, 1334, 750, 10, 100, true, false, 10, 750},
        PointCase{"first row under the top bar", 1334, 1000, 1334, 750, 10, 125, false, true, 10, 750},
        PointCase{"side bars shift x", 2000, 750, 1334, 750, 333 + 667, 375, false, true, 667, 375},
        PointCase{"left bar clamps to x = 0", 2000, 750, 1334, 750, 100, 375, true, false, 0, 375},
        PointCase{"right bar clamps to the frame's right edge", 2000, 750, 1334, 750, 1900, 0, true, false, 1334,
                  750},
        PointCase{"smaller device frame, same design height", 1334, 750, 667, 375, 1334, 750, true, false, 1334, 0},
        PointCase{"4:3 device: visible width 1000", 1600, 900, 1024, 768, 800, 450, false, true, 500, 375}));
