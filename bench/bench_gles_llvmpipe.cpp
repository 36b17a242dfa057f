// The OpenGL ES 2 backend under Mesa's llvmpipe next to the software renderer, both on this
// machine's CPU: it shows what the GL path costs over the software one (the draw list
// handed over, batching, the driver), not what a phone's GPU does.
//
//  - BM_GlesOnLlvmpipe/<level>: a shipped level played by its solution at 2340x1080; every
//    frame from the level's start on is drawn by the software renderer (1 thread) and by
//    the GLES backend (drawn and finished with glFinish, as a swap would wait), in
//    alternating order. Every 30th frame the GLES picture is also read back, timed, and
//    compared with the software one.
//    Figures per level (w1_l08 ...): llvmpipe_<level>_2340x1080_soft_draw_ms,
//    _gles_draw_ms, _gles_readback_ms (medians), _gles_draw_calls (median per frame),
//    _gles_vs_soft_ratio, and llvmpipe_frames_agree (1 when every compared frame agreed:
//    at most 4 per channel beyond 0.1% of the pixels).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/GameSession.h"
#include "platform/gles/HeadlessGles.h"
#include "platform/headless/RunOptions.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Level {
    int world, level;
};
const Level kLevels[] = {{1, 1}, {1, 8}};
constexpr int kW = 2340, kH = 1080;
constexpr long kLevelStartFrame = 121;  // on a fresh save folder (tests/solutions/README.md)
constexpr long kMaxFrames = 900;        // of each level, from its start

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
std::map<std::string, double>& figures() {
    static std::map<std::string, double> f;
    return f;
}

bool agree(const engine::Frame& a, const engine::Frame& b) {
    if (a.width != b.width || a.height != b.height) return false;
    long bad = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int m = 0;
        for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        bad += m > 4;
    }
    return double(bad) <= 0.001 * double(a.width) * double(a.height);
}

void BM_GlesOnLlvmpipe(benchmark::State& state) {
    const Level& lv = kLevels[state.range(0)];
    char name[32];
    std::snprintf(name, sizeof name, "w%d_l%02d", lv.world, lv.level);
    static gles::HeadlessGles gl;
    std::string error;
    if (!gl.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        engine::TextureCache::getInstance().removeAll();
        const fs::path save = fs::temp_directory_path() / ("egg_bench_gles_" + std::to_string(::getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
        RunOptions o = RunOptions::defaults(std::string(EGG_SOURCE_DIR) + "/content");
        o.save = save.string();
        o.now = 1700000000;
        o.nowGiven = true;
        o.width = kW;
        o.height = kH;
        o.frames = 100000;
        o.world = lv.world;
        o.level = lv.level;
        o.input = std::string(EGG_SOURCE_DIR) + "/tests/solutions/" + name + ".input";
        auto game = std::make_unique<GameSession>(o);
        if (game->start(error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Director& director = engine::Director::getInstance();
        engine::Renderer soft, collector;
        engine::Frame softFrame, glFrame;
        softFrame.resize(kW, kH);
        std::vector<double> softMs, glMs, readMs, calls;
        bool allAgree = true;
        for (long frame = 0; frame < kLevelStartFrame + kMaxFrames; ++frame) {
            if (!game->runFrame(frame, 1.0f / 60.0f)) break;
            if (frame < kLevelStartFrame) continue;
            const bool compare = frame % 30 == 0;
            for (int k = 0; k < 2; ++k) {
                if ((frame + k) % 2 == 0) {
                    const auto t0 = Clock::now();
                    soft.renderScene(director.getRunningScene(), softFrame, director.designToFrameTransform());
                    softMs.push_back(msSince(t0));
                } else {
                    const auto t0 = Clock::now();
                    collector.renderScene(director.getRunningScene(), gl.renderer(), kW, kH,
                                          director.designToFrameTransform(), engine::Color4B(0, 0, 0, 255), nullptr);
                    glFinish();
                    glMs.push_back(msSince(t0));
                    calls.push_back(gl.renderer().drawCalls());
                }
            }
            if (compare) {
                const auto t0 = Clock::now();
                collector.render(gl.renderer(), kW, kH, engine::Color4B(0, 0, 0, 255), &glFrame);
                readMs.push_back(msSince(t0));
                allAgree = allAgree && agree(softFrame, glFrame);
            }
        }
        game.reset();
        fs::remove_all(save);
        const std::string key = std::string("llvmpipe_") + name + "_" + std::to_string(kW) + "x" + std::to_string(kH);
        auto& f = figures();
        f[key + "_soft_draw_ms"] = median(softMs);
        f[key + "_gles_draw_ms"] = median(glMs);
        f[key + "_gles_readback_ms"] = median(readMs);
        f[key + "_gles_draw_calls"] = median(calls);
        f[key + "_gles_vs_soft_ratio"] = median(glMs) / std::max(1e-9, median(softMs));
        if (!f.count("llvmpipe_frames_agree")) f["llvmpipe_frames_agree"] = 1;
        if (!allAgree) f["llvmpipe_frames_agree"] = 0;
        state.counters["frames"] = double(glMs.size());
    }
}
BENCHMARK(BM_GlesOnLlvmpipe)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : figures()) std::printf("%s: %.3f\n", name.c_str(), value);
    return 0;
}
