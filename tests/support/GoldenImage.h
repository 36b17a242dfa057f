#pragma once
// Golden-image checks for rendered frames.
//
//   EXPECT_TRUE(golden::matches(frame, "sprite_transform"));
//
// compares the frame with tests/golden/sprite_transform.png. On a mismatch the actual frame
// and a difference image (bad pixels red) are written to <build>/golden_actual/. With the
// environment variable EGG_UPDATE_GOLDEN=1 the golden file is (re)written from the frame
// instead and the check passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/ImageIO.h"
#include "engine/Renderer.h"

namespace golden {

struct Tolerance {
    int channel = 3;            // largest difference of one channel that still counts as equal
    double badFraction = 0.001;  // share of pixels allowed beyond that
};

inline std::string goldenDir() { return std::string(EGG_SOURCE_DIR) + "/tests/golden/"; }
inline std::string actualDir() { return std::string(EGG_BINARY_DIR) + "/golden_actual/"; }

inline bool updateRequested() {
    const char* v = std::getenv("EGG_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

inline bool loadPNG(const std::string& path, engine::Frame& out) {
    engine::Image img;
    if (!engine::ImageIO::load(path, img)) return false;
    out.width = img.width;
    out.height = img.height;
    out.rgba = std::move(img.rgba);
    return true;
}

// Per-pixel comparison: the number of pixels whose largest channel difference exceeds
// `channel`, and that largest difference over the whole image.
struct Diff {
    long badPixels = 0;
    int maxDifference = 0;
    engine::Frame image;  // black where equal, red where bad
};

inline Diff compare(const engine::Frame& actual, const engine::Frame& expected, int channel) {
    Diff d;
    d.image.resize(actual.width, actual.height);
    d.image.clear(engine::Color4B(0, 0, 0, 255));
    const size_t n = size_t(actual.width) * size_t(actual.height);
    for (size_t i = 0; i < n; ++i) {
        int m = 0;
        for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(int(actual.rgba[i * 4 + c]) - int(expected.rgba[i * 4 + c])));
        d.maxDifference = std::max(d.maxDifference, m);
        if (m > channel) {
            ++d.badPixels;
            d.image.rgba[i * 4] = 255;
        }
    }
    return d;
}

inline ::testing::AssertionResult matches(const engine::Frame& frame, const std::string& name, Tolerance tol = {}) {
    const std::string goldenPath = goldenDir() + name + ".png";
    if (updateRequested()) {
        std::filesystem::create_directories(goldenDir());
        if (!frame.savePNG(goldenPath)) return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        return ::testing::AssertionSuccess() << "golden written: " << goldenPath;
    }
    auto keepActual = [&](const Diff* diff) {
        std::error_code ec;
        std::filesystem::create_directories(actualDir(), ec);
        frame.savePNG(actualDir() + name + ".png");
        if (diff) diff->image.savePNG(actualDir() + name + ".diff.png");
        return actualDir() + name + ".png";
    };
    engine::Frame expected;
    if (!loadPNG(goldenPath, expected)) {
        const std::string kept = keepActual(nullptr);
        return ::testing::AssertionFailure() << "no golden image " << goldenPath << " (actual frame: " << kept
                                             << "; run with EGG_UPDATE_GOLDEN=1 to create it)";
    }
    if (expected.width != frame.width || expected.height != frame.height) {
        const std::string kept = keepActual(nullptr);
        return ::testing::AssertionFailure() << name << ": size " << frame.width << "x" << frame.height
                                             << " but golden is " << expected.width << "x" << expected.height
                                             << " (actual frame: " << kept << ")";
    }
    const Diff diff = compare(frame, expected, tol.channel);
    const double allowed = tol.badFraction * double(frame.width) * double(frame.height);
    if (double(diff.badPixels) > allowed) {
        const std::string kept = keepActual(&diff);
        return ::testing::AssertionFailure() << name << ": " << diff.badPixels << " pixels differ by more than "
                                             << tol.channel << " (largest difference " << diff.maxDifference
                                             << ", allowed " << long(allowed) << "); actual frame: " << kept;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace golden
