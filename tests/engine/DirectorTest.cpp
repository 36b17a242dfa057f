/*
 * Checks that the Director maps frame pixels to a 750-high design space and back, turning y over
 * because views count down from the top and the design counts up from the bottom. The Director is
 * a shared singleton, so both tests put the frame back to 1334x750 when done.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"

using namespace engine;

// The scale is frameH / 750 and visibleW is frameW / scale. For 800x600 the scale is 0.8, so the
// width is 1000 and view (400, 300) becomes (500, 750 - 375).
struct ViewCase {
    float frameW, frameH;
    float visibleW;
    Vec2 view, design;
};

class DirectorView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(DirectorView, FixedHeightAndTouchConversion) {
    const ViewCase& c = GetParam();
    Director& d = Director::getInstance();
    d.setFrameSize(c.frameW, c.frameH);
    d.setDesignResolutionSize(1334, 750, ResolutionPolicy::FixedHeight);
    EXPECT_NEAR(d.getVisibleSize().width, c.visibleW, 0.01);
    EXPECT_FLOAT_EQ(d.getVisibleSize().height, 750);
    Vec2 p = d.convertToGL(c.view);
    EXPECT_NEAR(p.x, c.design.x, 0.01);
    EXPECT_NEAR(p.y, c.design.y, 0.01);
    d.setFrameSize(1334, 750);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectorView,
                         ::testing::Values(ViewCase{1334, 750, 1334, {0, 0}, {0, 750}},
                                           ViewCase{1334, 750, 1334, {100, 700}, {100, 50}},
                                           // 4:3 at half the height: narrower design width, scale 0.5.
                                           ViewCase{800, 600, 1000, {400, 300}, {500, 375}},
                                           // 2:1 phone.
                                           ViewCase{2000, 1000, 1500, {0, 1000}, {0, 0}}));

TEST(Director, DesignToFrameFlipsY) {
    Director& d = Director::getInstance();
    // Half the design size both ways, so the design's bottom right corner (1334, 0) lands on (667,
    // 375).
    d.setFrameSize(667, 375);
    AffineTransform t = d.designToFrameTransform();
    Vec2 top = t.apply({0, 750});
    Vec2 bottom = t.apply({1334, 0});
    EXPECT_NEAR(top.x, 0, 1e-3);
    EXPECT_NEAR(top.y, 0, 1e-3);
    EXPECT_NEAR(bottom.x, 667, 1e-3);
    EXPECT_NEAR(bottom.y, 375, 1e-3);
    d.setFrameSize(1334, 750);
}
