/*
 * Checks what SdlWindow really puts on the screen by taking screenshots from a private Xvfb
 * server. The fixture starts the server, points DISPLAY at it and brings up SDL video before a
 * test opens the window. The picture tests then present a coloured pattern, call settle() so that
 * the X server catches up, and compare single pixels with the expected colours. Reading a pixel
 * without settling first could catch an older picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Processes.h"
#include "platform/sdl/SdlWindow.h"
#include "support/TempDir.h"

namespace {

// The -1 defaults stand for a colour that was not read. They match none of the expected colours,
// so a failed screenshot fails the comparison instead of passing as black.
struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Lets a failed EXPECT_EQ print the colours as numbers.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A frame whose left half is red and right half blue, with a green square in its top-left
// corner: shows orientation, colour order and scaling at once.
engine::Frame pattern(int w, int h) {
    engine::Frame f;
    f.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows run from the top, four bytes per pixel: in a 400 wide frame, pixel (5, 5)
            // starts at byte (5 * 400 + 5) * 4 = 8020.
            uint8_t* p = &f.rgba[size_t(y * w + x) * 4];
            // In a 400x200 frame this is a 40x40 square. It is tested before the halves, so green
            // wins over the red beneath it.
            const bool green = x < w / 10 && y < h / 5;
            p[0] = green ? 0 : x < w / 2 ? 255 : 0;
            p[1] = green ? 255 : 0;
            p[2] = green ? 0 : x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    return f;
}

class WindowOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (!onPath("import") || !onPath("convert")) GTEST_SKIP() << "ImageMagick is not installed";
        std::string error;
        ASSERT_TRUE(x.start(error)) << error;
        // Copied into a string at once, since the setenv below may invalidate the pointer from
        // getenv. An unset DISPLAY becomes an empty string, which TearDown turns back into unset.
        const char* old = std::getenv("DISPLAY");
        oldDisplay = old ? old : "";
        ::setenv("DISPLAY", x.display().c_str(), 1);
        // SDL's own software drawing, without GL: Mesa's GL driver keeps allocations that
        // leak checking would report.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        videoUp = true;
    }
    // Also runs when SetUp stopped early, hence the videoUp check. The window goes before the
    // video subsystem it depends on, and the server outlives both because x is destroyed with the
    // fixture afterwards.
    void TearDown() override {
        window.reset();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (oldDisplay.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", oldDisplay.c_str(), 1);
    }
    // Lets the X server and SDL catch up.
    void settle() {
        // At least 200 ms in all, pumping events in between so that SDL also handles resizes and
        // other window changes.
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
    }
    // The window's pixel at (x, y), read back from the X server.
    Rgb pixel(int px, int py) {
        // The pattern is anchored at both ends, so the title given to open() must be exactly this
        // text.
        const std::string id = shell(x.env() + "xdotool search --name '^egg window test$' | head -1");
        const std::string file = (dir.path() / "grab.png").string();
        shell(x.env() + "import -window " + id.substr(0, id.find('\n')) + " " + file);
        // The fx values run from 0 to 1; adding 0.5 before the cut to int rounds to the nearest of
        // 0 to 255.
        const std::string v = shell("convert " + file + " -crop 1x1+" + std::to_string(px) + "+" + std::to_string(py) +
                                    " -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:");
        Rgb c;
        // If a tool failed and printed no numbers, c keeps its -1 values.
        std::sscanf(v.c_str(), "%d %d %d", &c.r, &c.g, &c.b);
        return c;
    }
    XvfbServer x;
    TempDir dir{"egg_window"};
    std::string oldDisplay;
    bool videoUp = false;
    std::unique_ptr<SdlWindow> window = std::make_unique<SdlWindow>();
};

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

}  // namespace

TEST_F(WindowOnXvfb, ShowsTheFrameLetterboxedInAnyWindowShape) {
    std::string error;
    ASSERT_TRUE(window->open("egg window test", 400, 200, error)) << error;
    const engine::Frame f = pattern(400, 200);
    window->present(f);
    settle();
    int w, h;
    window->windowSize(w, h);
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 200);
    EXPECT_EQ(pixel(5, 5), kGreen);
    EXPECT_EQ(pixel(100, 150), kRed);
    EXPECT_EQ(pixel(300, 100), kBlue);

    // w and h are the window's new size; px and py are counted from the window's corner, bars
    // included.
    struct Case {
        int w, h;
        int px, py;
        Rgb expected;
        const char* what;
    };
    // A square window: picture 400x200 with bars of 100 above and below. A tall thin one:
    // picture 200x100 at y 150. A wide one: picture 400x200 at x 200.
    const Case cases[] = {{400, 400, 200, 50, kBlack, "bar above"},        {400, 400, 200, 350, kBlack, "bar below"},
                          {400, 400, 100, 200, kRed, "left half"},         {400, 400, 300, 200, kBlue, "right half"},
                          {400, 400, 10, 110, kGreen, "top-left corner"},  {200, 400, 100, 120, kBlack, "bar"},
                          {200, 400, 50, 200, kRed, "scaled down left"},   {200, 400, 150, 200, kBlue, "scaled down"},
                          {200, 400, 5, 155, kGreen, "scaled corner"},     {800, 200, 100, 100, kBlack, "side bar"},
                          {800, 200, 790, 100, kBlack, "right bar"},       {800, 200, 210, 10, kGreen, "shifted corner"},
                          {800, 200, 500, 100, kBlue, "shifted right half"}};
    // The three green points all show frame pixel (10, 10). In 200x400 the scale is 0.5 and the
    // top bar (400 - 100) / 2 = 150, so window point (5, 155) is picture point (5, 5), which is
    // frame point (10, 10).
    for (const Case& c : cases) {
        SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), c.w, c.h);
        settle();
        // Presented again after the resize has settled, so the frame is laid out for the new size.
        window->present(f);
        settle();
        EXPECT_EQ(pixel(c.px, c.py), c.expected) << c.what << " in " << c.w << "x" << c.h;
    }
}

TEST_F(WindowOnXvfb, FrameOfAnotherSizeIsNotShown) {
    std::string error;
    ASSERT_TRUE(window->open("egg window test", 400, 200, error)) << error;
    window->present(pattern(400, 200));
    settle();
    window->present(pattern(200, 100));  // not the device size: ignored, the last picture stays
    settle();
    EXPECT_EQ(pixel(300, 100), kBlue);
}

// Calls toggleFullscreen() directly; no key press is sent.
TEST_F(WindowOnXvfb, F11TogglesFullscreen) {
    std::string error;
    ASSERT_TRUE(window->open("egg window test", 400, 200, error)) << error;
    EXPECT_FALSE(window->isFullscreen());
    window->toggleFullscreen();
    settle();
    EXPECT_TRUE(window->isFullscreen());
    window->toggleFullscreen();
    settle();
    EXPECT_FALSE(window->isFullscreen());
}
