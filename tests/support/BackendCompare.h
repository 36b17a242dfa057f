#pragma once
// The software renderer and the OpenGL ES 2 backend drawing the same draw lists.
//
//   engine::RenderBackend* gl = backends::gles();   // null in a build without GLES
//   EXPECT_TRUE(backends::agree(softFrame, glFrame, "title"));
//
// The pictures of the two backends agree when every channel of every pixel differs by at
// most kChannel, except at most kBadFraction of the pixels. The channel difference comes
// from rounding (the software renderer's 8-bit filter weights and its (c + 1) >> 8 tint
// against the GPU's filtering and unorm arithmetic); the few pixels beyond it lie on quad
// edges within 1/256 pixel of a pixel centre, which GL decides on its sub-pixel grid. A
// context that cannot be made in a build with GLES fails the test: CI has Mesa's llvmpipe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Frame.h"
#include "engine/RenderBackend.h"
#include "support/GoldenImage.h"

#if EGG_HAVE_GLES
#include "platform/gles/HeadlessGles.h"
#endif

namespace backends {

constexpr int kChannel = 4;
constexpr double kBadFraction = 0.001;

#if EGG_HAVE_GLES
// One headless GLES backend for the whole test program, made on first use.
inline gles::HeadlessGles& headless() {
    static gles::HeadlessGles* g = new gles::HeadlessGles();  // lives until the program ends
    return *g;
}
#endif

// The GLES backend (current on the calling thread), or null without one (then a test that
// needs it has failed with the reason, unless the build has no GLES at all).
inline engine::RenderBackend* gles() {
#if EGG_HAVE_GLES
    gles::HeadlessGles& g = headless();
    std::string error;
    if (!g.start(error)) {
        ADD_FAILURE() << error << " (Mesa's EGL and llvmpipe: scripts/setup installs them)";
        return nullptr;
    }
    g.makeCurrent();
    return &g.renderer();
#else
    return nullptr;
#endif
}

// Whether the two pictures agree within the tolerance above; on a mismatch both and a
// difference image (red: beyond the tolerance) are kept in <build>/backend_diff/.
inline ::testing::AssertionResult agree(const engine::Frame& soft, const engine::Frame& gl, const std::string& name,
                                        int channel = kChannel, double badFraction = kBadFraction) {
    if (soft.width != gl.width || soft.height != gl.height)
        return ::testing::AssertionFailure() << name << ": software " << soft.width << "x" << soft.height << ", GLES "
                                             << gl.width << "x" << gl.height;
    const golden::Diff diff = golden::compare(gl, soft, channel);
    const double allowed = badFraction * double(soft.width) * double(soft.height);
    if (double(diff.badPixels) <= allowed) {
        std::printf("backends agree on %s: %ld of %ld pixels beyond %d, largest difference %d\n", name.c_str(),
                    diff.badPixels, long(soft.width) * soft.height, channel, diff.maxDifference);
        return ::testing::AssertionSuccess();
    }
    const std::filesystem::path dir = std::filesystem::path(EGG_BINARY_DIR) / "backend_diff";
    std::filesystem::create_directories(dir);
    soft.savePNG((dir / (name + ".soft.png")).string());
    gl.savePNG((dir / (name + ".gles.png")).string());
    diff.image.savePNG((dir / (name + ".diff.png")).string());
    return ::testing::AssertionFailure() << name << ": " << diff.badPixels << " pixels differ by more than " << channel
                                         << " (largest " << diff.maxDifference << ", allowed " << long(allowed)
                                         << "); pictures in " << dir.string();
}

}  // namespace backends
