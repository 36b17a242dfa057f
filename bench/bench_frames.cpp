// What a player gets: shipped levels played by their solutions, every frame drawn.
//
//  - BM_ShippedLevel/<level>/<size>: the real game (egg run's session) plays a level of the
//    shipped content from its solution (tests/solutions) at a phone frame size. After each
//    frame's update (input, board, scheduler: timed as "update") the frame is drawn four
//    times, in rotating order so that noise falls on all of them alike: vector pixel loops
//    on 1 thread (the figure a device gets), scalar loops on 1 thread (the build without
//    SIMD), and vector loops on 2 and 4 threads. Frames from the level's start on count.
//    Every drawing of a frame is compared byte for byte with the first one.
//    Figures, per level and size (w1_l08_2340x1080 ...): _update_ms, _draw_ms, _draw_p99_ms,
//    _scalar_draw_ms, _t2_draw_ms, _t4_draw_ms (medians unless p99), and overall:
//    worst median and p99 per size, scalar/vector ratio (worst level), 4-thread speed-up
//    (worst level), frames_identical (1 when every drawing matched).
//  - cold_start_ms: a new session with an empty texture cache up to the title menu: start()
//    (launch, menus built, their textures decoded) plus the start-up frames until the menu
//    is up and the first drawing of it at 1334x750; the median of rounds.
//  - level_load_ms_<level>: the frame in which the level starts after start-up (the level's
//    files read, its board built, its textures taken from the cache or decoded), with the
//    background decoding of the texture folder finished as it is on a device after the
//    title's 1.2 s; level_load_ms_<level>_at_once: the same when the level starts the moment
//    start-up is over, as in egg run. Rounds alternate between the two; medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameSession.h"
#include "InputScript.h"
#include "RunOptions.h"
#include "cAppDelegate.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Renderer.h"
#include "engine/SoftRasteriser.h"
#include "engine/TextureCache.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Frame;
using engine::Renderer;

namespace {

struct Level {
    int world, level;
};
const Level kLevels[] = {{1, 1}, {1, 8}, {1, 12}, {2, 1}, {2, 5}};
const int kSizes[][2] = {{1334, 750}, {2340, 1080}};
constexpr long kLevelStartFrame = 121;  // on a fresh save folder (tests/solutions/README.md)

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}
double median(const std::vector<double>& v) { return percentile(v, 0.5); }

std::string levelName(const Level& l) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "w%d_l%02d", l.world, l.level);
    return buf;
}

std::map<std::string, double>& figures() {
    static std::map<std::string, double> f;
    return f;
}

// A session on a fresh save folder with the clock and seed of the solutions.
struct Session {
    fs::path save;
    std::unique_ptr<GameSession> game;

    Session(const Level& l, int w, int h) {
        save = fs::temp_directory_path() / ("egg_bench_" + std::to_string(::getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
        RunOptions o = RunOptions::defaults(std::string(EGG_SOURCE_DIR) + "/content");
        o.save = save.string();
        o.now = 1700000000;
        o.nowGiven = true;
        o.seed = 1;
        o.width = w;
        o.height = h;
        o.frames = 100000;
        o.world = l.world;
        o.level = l.level;
        o.input = std::string(EGG_SOURCE_DIR) + "/tests/solutions/" + levelName(l) + ".input";
        game = std::make_unique<GameSession>(o);
    }
    ~Session() {
        game.reset();
        fs::remove_all(save);
    }
    bool start() {
        std::string error;
        if (game->start(error) != 0) {
            std::fprintf(stderr, "bench_frames: %s\n", error.c_str());
            return false;
        }
        return true;
    }
};

struct Variant {
    const char* suffix;
    int threads;
    bool vector;
};
const Variant kVariants[] = {{"draw", 1, true}, {"scalar_draw", 1, false}, {"t2_draw", 2, true}, {"t4_draw", 4, true}};
constexpr int kVariantCount = 4;

void BM_ShippedLevel(benchmark::State& state) {
    const Level& lv = kLevels[state.range(0)];
    const int w = kSizes[state.range(1)][0], h = kSizes[state.range(1)][1];
    const std::string name = levelName(lv) + "_" + std::to_string(w) + "x" + std::to_string(h);
    for (auto _ : state) {
        engine::TextureCache::getInstance().removeAll();
        Session s(lv, w, h);
        if (!s.start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        Renderer renderers[kVariantCount];
        // One frame for all, as a device reuses one: four frames of 10 MB would not stay in
        // the caches as one does.
        Frame frame, reference;
        std::vector<double> update, draw[kVariantCount];
        bool identical = true;
        engine::Director& director = engine::Director::getInstance();
        for (int i = 0; i < kVariantCount; ++i) renderers[i].setThreads(kVariants[i].threads);
        frame.resize(w, h);
        for (long n = 0;; ++n) {
            const auto t0 = Clock::now();
            if (!s.game->runFrame(n, 1.0f / 60.0f)) break;
            const double u = msSince(t0);
            if (n < kLevelStartFrame) continue;
            update.push_back(u);
            for (int k = 0; k < kVariantCount; ++k) {
                const int i = int((n + k) % kVariantCount);
                engine::SoftRasteriser::setVectorPaths(kVariants[i].vector);
                const auto d0 = Clock::now();
                renderers[i].renderScene(director.getRunningScene(), frame, director.designToFrameTransform());
                draw[i].push_back(msSince(d0));
                if (k == 0)
                    reference.rgba = frame.rgba;
                else
                    identical = identical && frame.rgba == reference.rgba;
            }
            engine::SoftRasteriser::setVectorPaths(true);
        }
        auto& f = figures();
        f["level_" + name + "_update_ms"] = median(update);
        for (int i = 0; i < kVariantCount; ++i) f["level_" + name + "_" + kVariants[i].suffix + "_ms"] = median(draw[i]);
        f["level_" + name + "_draw_p99_ms"] = percentile(draw[0], 0.99);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        auto worst = [&](const std::string& key, double v) { f[key] = std::max(f[key], v); };
        worst("level_frame_" + size + "_draw_ms_worst_median", median(draw[0]));
        worst("level_frame_" + size + "_draw_p99_ms_worst", percentile(draw[0], 0.99));
        worst("level_frame_" + size + "_scalar_vs_vector_ratio_worst", median(draw[1]) / median(draw[0]));
        const double speedup = median(draw[0]) / median(draw[3]);
        const std::string key = "level_frame_" + size + "_t4_speedup_worst";
        f[key] = f.count(key) ? std::min(f[key], speedup) : speedup;
        if (!f.count("frames_identical")) f["frames_identical"] = 1;
        if (!identical) f["frames_identical"] = 0;
        state.counters["draw_ms"] = median(draw[0]);
        state.counters["frames"] = double(update.size());
    }
}
BENCHMARK(BM_ShippedLevel)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Start-up and level loads, rounds interleaved: every round starts each level once.
void BM_StartAndLoad(benchmark::State& state) {
    std::vector<double> cold;
    std::map<std::string, std::vector<double>> loads;
    int round = 0;
    for (auto _ : state) {
        const bool device = round++ % 2 == 0;
        for (const Level& lv : kLevels) {
            engine::TextureCache::getInstance().removeAll();
            Session s(lv, 1334, 750);
            const auto t0 = Clock::now();
            if (!s.start()) {
                state.SkipWithError("the game did not start");
                return;
            }
            long frame = 0;
            while (!cAppDelegate::startupFinished() && frame < kLevelStartFrame) s.game->runFrame(frame++, 1.0f / 60.0f);
            Frame title;
            s.game->render(title);
            cold.push_back(msSince(t0));
            // The level starts in the first frame after start-up. egg run gets there at
            // once; a device shows the title for 1.2 s at least, time enough for the
            // background decoding, which is what the first figure assumes.
            if (device) engine::TextureCache::getInstance().waitForPrefetch();
            const auto l0 = Clock::now();
            s.game->runFrame(frame++, 1.0f / 60.0f);
            loads[levelName(lv) + (device ? "" : "_at_once")].push_back(msSince(l0));
        }
    }
    auto& f = figures();
    f["cold_start_ms"] = median(cold);
    double worst = 0, worstAtOnce = 0;
    for (auto& [name, v] : loads) {
        f["level_load_ms_" + name] = median(v);
        double& w = name.find("_at_once") == std::string::npos ? worst : worstAtOnce;
        w = std::max(w, median(v));
    }
    f["level_load_ms_worst"] = worst;
    f["level_load_ms_at_once_worst"] = worstAtOnce;
}
BENCHMARK(BM_StartAndLoad)->Iterations(14)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : figures()) std::printf("%s: %.3f\n", name.c_str(), value);
    return 0;
}
