// What the player sees: the rendered screen shows each widget where the layout puts it.
#include <cstdlib>

#include "SeasonMenuFixture.h"
#include "engine/Renderer.h"

namespace {

enum class Look { Green, Red, Orange, Crimson, Grey, Night };

const char* name(Look l) {
    switch (l) {
        case Look::Green: return "green";
        case Look::Red: return "red";
        case Look::Orange: return "orange";
        case Look::Crimson: return "crimson";
        case Look::Grey: return "grey";
        case Look::Night: return "night";
    }
    // Reached only by a value outside the enum; each listed one returns above.
    return "?";
}

// The margins keep the looks apart: (200, 120, 40) is Orange, since 120 lies below 200 - 40 and 40
// below 120 - 30, but not Red, where r would have to exceed 120 + 80.
bool matches(const engine::Color4B& c, Look l) {
    const int r = c.r, g = c.g, b = c.b;
    switch (l) {
        case Look::Green: return g > r + 40 && g > b + 40;
        case Look::Red: return r > g + 80 && r > b + 60 && g < 90;
        case Look::Orange: return r > 150 && g > 90 && g < r - 40 && b < g - 30;
        case Look::Crimson: return r > 110 && r > g + 70 && b > g + 10;
        case Look::Grey: return std::abs(r - g) < 16 && std::abs(g - b) < 20 && r > 50 && r < 140;
        case Look::Night: return b > r && b > g && r < 90 && b < 140;
    }
    return false;
}

struct Probe {
    float x, y;  // design units
    Look look;
};

class SeasonMenuScreen : public SeasonMenuFixture {
protected:
    void expectLooks(const std::vector<Probe>& probes) {
        engine::Frame frame;
        engine::Director::getInstance().renderFrame(frame);
        ASSERT_EQ(frame.height, 750);
        for (const Probe& p : probes) {
            // Design y counts up from the bottom and frame rows down from the top, so y = 230
            // reads row 519. With launch()'s default frame of 1334 by 750 one unit is one pixel.
            const engine::Color4B c = frame.pixel(int(p.x), 750 - 1 - int(p.y));
            EXPECT_TRUE(matches(c, p.look)) << "at (" << p.x << ", " << p.y << ") expected " << name(p.look)
                                            << ", got " << int(c.r) << " " << int(c.g) << " " << int(c.b);
        }
    }
};

}  // namespace

TEST_F(SeasonMenuScreen, MainButtonsShowWhereTheyAreTapped) {
    launch();
    // Taps prove the touch areas alone; these probes show that the pictures are drawn at the same
    // places.
    expectLooks({{797 - 60, 250 - 20, Look::Green},
                 {537 + 60, 250 - 20, Look::Red},
                 {667, 250 - 20, Look::Night},  // the gap between the two courses
                 {667, 400, Look::Night}});
}

TEST_F(SeasonMenuScreen, LevelIconsShowInTheirSlots) {
    launch();
    tap(797, 250);
    // The icons' lower edge, clear of the number and the lock.
    expectLooks({{430 - 40, 670 - 50, Look::Orange},
                 {585 - 40, 670 - 50, Look::Grey},
                 {895 - 40, 670 - 50, Look::Grey},
                 {430 - 40, 495 - 50, Look::Grey},
                 {507, 670, Look::Night},  // between two columns
                 {430, 582, Look::Night}});  // between two rows
    // Back home and into the hard course, where the same first slot has to turn from Orange to
    // Crimson while the closed second one stays grey.
    tap(80, 670);
    tap(537, 250);
    expectLooks({{430 - 40, 670 - 50, Look::Crimson}, {585 - 40, 670 - 50, Look::Grey}});
}
