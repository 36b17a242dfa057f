// `egg run --renderer gles` on a machine without display or GPU (Mesa's llvmpipe through
// EGL's surfaceless platform): its shots agree with the software ones, and a context that
// cannot be made leaves the software renderer drawing, with a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/BackendCompare.h"
#include "support/EggRun.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

namespace {

std::string runArgs(const TempDir& dir, const std::string& renderer, const std::string& shot) {
    return "run --renderer " + renderer + " --level 1:1 --frames 300 --shot 299:" + shellQuote(shot) +
           " --save " + shellQuote((dir.path() / ("save_" + renderer)).string());
}

// Sets an environment variable for the commands this test starts, and puts it back.
struct ScopedEnv {
    std::string name;
    ScopedEnv(const char* n, const char* value) : name(n) { ::setenv(n, value, 1); }
    ~ScopedEnv() { ::unsetenv(name.c_str()); }
};

}  // namespace

TEST(EggRunGles, ShippedLevelShotAgreesWithTheSoftwareShot) {
    TempDir dir("egg_run_gles");
    const std::string softShot = (dir.path() / "soft.png").string(), glShot = (dir.path() / "gles.png").string();
    const EggResult soft = runEgg(runArgs(dir, "soft", softShot));
    ASSERT_EQ(soft.status, 0) << soft.output;
    const EggResult gl = runEgg(runArgs(dir, "gles", glShot));
    ASSERT_EQ(gl.status, 0) << gl.output;
    EXPECT_EQ(gl.output.find("drawing in software"), std::string::npos) << gl.output;
    engine::Frame a, b;
    ASSERT_TRUE(golden::loadPNG(softShot, a));
    ASSERT_TRUE(golden::loadPNG(glShot, b));
    EXPECT_EQ(b.width, 1334);
    EXPECT_EQ(b.height, 750);
    EXPECT_TRUE(backends::agree(a, b, "egg_run_level_1_1_frame_299"));
}

TEST(EggRunGles, NoContextMeansAMessageAndTheSoftwareRenderer) {
    TempDir dir("egg_run_gles_fallback");
    const std::string softShot = (dir.path() / "soft.png").string(), glShot = (dir.path() / "gles.png").string();
    const EggResult soft = runEgg(runArgs(dir, "soft", softShot));
    ASSERT_EQ(soft.status, 0) << soft.output;
    EggResult gl;
    {
        // No EGL vendor library can be found: no display, no context.
        ScopedEnv noVendor("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json");
        gl = runEgg(runArgs(dir, "gles", glShot));
    }
    ASSERT_EQ(gl.status, 0) << gl.output;
    EXPECT_NE(gl.output.find("egg run: cannot make an OpenGL ES 2 context"), std::string::npos) << gl.output;
    EXPECT_NE(gl.output.find("drawing in software"), std::string::npos) << gl.output;
    EXPECT_EQ(readFile(glShot), readFile(softShot)) << "the fallback draws exactly the software frame";
}

TEST(EggRunGles, UnknownRendererIsBadUsage) {
    const EggResult r = runEgg("run --renderer vulkan --frames 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("bad renderer 'vulkan' (soft or gles)"), std::string::npos) << r.output;
}
