// The board's frame (physics steps, contact dispatch, entity driving; no drawing) against a
// raw Box2D step of the same bodies, and the time to load a level of 500 objects.
//
// Besides the Google Benchmark timings it prints, at the end, one line per figure:
//   board_vs_box2d_ratio_200, board_vs_box2d_ratio_1000 (median of interleaved rounds),
//   level_load_ms_500.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/cBoard.h"
#include "entities/cEntity.h"
#include "profile/cProfile.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

namespace fs = std::filesystem;

namespace {

// Compares whole board frames on generated levels of boxes with plain Box2D steps of matching
// bodies, and times level loading. A BoardRun writes its level into a temporary folder, points the
// engine's file lookup there, loads and starts the board, and deletes the folder when destroyed,
// while a RawRun builds its bodies directly from the same grid positions. Both offer frame(), so
// one timing template serves either. The file roots belong to an engine singleton and the folder
// name depends only on the process id, so two BoardRuns must not be alive at once.
constexpr float kStep = 1.f / 60.f;
constexpr float kBox = 16.f;  // box side, pixels

// Grid positions of n boxes, pixels, above a ground at y = 0.
std::vector<b2Vec2> boxPositions(int n) {
    std::vector<b2Vec2> at;
    // Rows of 40 with spacing wider than a 16 pixel box, so no two boxes start in contact. Box 85
    // is column 5 of row 2, at x = 40 + 150 = 190 and y = 40 + 48 = 88.
    const int columns = 40;
    for (int i = 0; i < n; ++i)
        at.push_back(b2Vec2(40.f + (i % columns) * 30.f, 40.f + (i / columns) * 24.f));
    return at;
}

// Returns the level's path without the "hd" part, because the caller makes "hd" a search path.
// Both streams close on return, so the files are complete before the board reads them.
std::string writeLevel(const fs::path& dir, int n) {
    fs::create_directories(dir / "hd" / "levels");
    std::ofstream lib(dir / "hd" / "levels" / "bench_lib.xml");
    // Corners lie at plus and minus 8 pixels around the box's own origin, so StartPos is the
    // centre of the box.
    const float h = kBox / 2;
    lib << "<Board><Setting/><Lib>\n"
        << "<Box Name=\"box\"><Entity_pic><Picture/></Entity_pic>"
        << "<EntitySetting TypeBody=\"2\" Density=\"1\" Friction=\"0.5\" GravityScale=\"1\"/>"
        << "<EntityIndex><P Pos=\"" << -h << " " << -h << "\"/><P Pos=\"" << h << " " << -h
        << "\"/><P Pos=\"" << h << " " << h << "\"/><P Pos=\"" << -h << " " << h << "\"/></EntityIndex></Box>\n"
        << "<Ground Name=\"ground\"><Entity_pic><Picture/></Entity_pic><EntitySetting TypeBody=\"0\" Friction=\"0.5\"/>"
        << "<EntityIndex><P Pos=\"-100 -32\"/><P Pos=\"1400 -32\"/><P Pos=\"1400 0\"/><P Pos=\"-100 0\"/></EntityIndex>"
        << "</Ground></Lib></Board>\n";
    const std::string line = "bench_line_" + std::to_string(n) + ".xml";
    std::ofstream out(dir / "hd" / "levels" / line);
    out << "<Board><Line WorldSize=\"2048 1024\" EggPos=\"0 0\">\n"
        << "<O><setting TypeObj=\"99\" Name=\"ground\" TypeMove=\"0\" StartPos=\"0 0\"/></O>\n";
    // One object per box comes on top of the ground, so n = 500 writes 501 entries.
    for (const b2Vec2& p : boxPositions(n))
        out << "<O><setting TypeObj=\"0\" Name=\"box\" StartPos=\"" << p.x << " " << p.y << "\"/></O>\n";
    out << "</Line></Board>\n";
    return "levels/" + line;
}

// A board playing a generated level of n boxes, everything in view.
class BoardRun {
public:
    explicit BoardRun(int n) {
        dir_ = fs::temp_directory_path() / ("egg_bench_" + std::to_string(::getpid()));
        const std::string line = writeLevel(dir_, n);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setContentRoot(dir_.string());
        files.setSearchPaths({"hd"});
        files.setWritablePath((dir_ / "save").string());
        engine::Director::getInstance().setFrameSize(1334, 750);
        profile_ = new cProfile();
        profile_->Life = 2;
        profile_->libPath = "levels/bench_lib.xml";
        profile_->levelPath = line;
        board_ = new cBoard();
        board_->loadXML();
        board_->initScene();
        // Reaches 100000 pixels each way from the origin. The highest of 1000 boxes starts at y =
        // 40 + 24 * 24 = 616, far inside.
        board_->viewRect = engine::Rect(-100000.f, -100000.f, 200000.f, 200000.f);
        // The clock covers loading the level and starting play. Writing the XML, loadXML() and
        // initScene() are already done and don't count.
        const auto t0 = std::chrono::steady_clock::now();
        board_->loadNewLevel();
        board_->setLevelStatus(BoardStatusPlay);
        board_->StartGame();
        loadMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Nothing here runs the engine's main loop, so temporaries left by loading are drained by
        // hand, after the clock has been read.
        engine::AutoreleasePool::current().clear();
        board_->update(kStep);  // the first frame of a fixed step runs no step
    }
    ~BoardRun() {
        // The references from new go first, then whatever their destruction left in the pool, and
        // the folder last.
        board_->release();
        profile_->release();
        engine::AutoreleasePool::current().clear();
        fs::remove_all(dir_);
    }
    void frame() { board_->update(kStep); }
    double loadMs() const { return loadMs_; }
    cBoard* board() const { return board_; }

private:
    fs::path dir_;
    cProfile* profile_ = nullptr;
    cBoard* board_ = nullptr;
    double loadMs_ = 0.0;
};

// The same bodies in a plain world, stepped directly; sleeping off as the board keeps
// bodies in view awake.
class RawRun {
public:
    // Lengths are pixels divided by 32, so a 16 pixel box has a side of 0.5 here and the ground's
    // top stays at y = 0.
    explicit RawRun(int n) : world_(b2Vec2(0.f, -20.f)) {
        world_.SetAllowSleeping(true);
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        b2PolygonShape g;
        const b2Vec2 gp[4] = {{-100 / 32.f, -1.f}, {1400 / 32.f, -1.f}, {1400 / 32.f, 0.f}, {-100 / 32.f, 0.f}};
        g.Set(gp, 4);
        b2FixtureDef gf;
        gf.shape = &g;
        gf.friction = 0.5f;
        // With one category for all bodies and a full mask, boxes collide with each other as well
        // as with the ground.
        gf.filter.categoryBits = 0x0008;
        gf.filter.maskBits = 0xFFFF;
        ground->CreateFixture(&gf);
        const float h = kBox / 2 / 32.f;
        for (const b2Vec2& p : boxPositions(n)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x / 32.f, p.y / 32.f);
            b2Body* body = world_.CreateBody(&def);
            b2PolygonShape box;
            const b2Vec2 v[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            box.Set(v, 4);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1.f;
            fd.friction = 0.5f;
            fd.filter.categoryBits = 0x0008;
            fd.filter.maskBits = 0xFFFF;
            body->CreateFixture(&fd);
            // Overrides the world's setting for this body, so boxes that have come to rest still
            // cost solver work in each step.
            body->SetSleepingAllowed(false);
        }
    }
    // 6 velocity and 2 position iterations; changing them changes the baseline of the printed
    // ratios.
    void frame() { world_.Step(kStep, 6, 2); }

private:
    b2World world_;
};

void BM_BoardFrame(benchmark::State& state) {
    BoardRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) run.frame();
}
BENCHMARK(BM_BoardFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RawStep(benchmark::State& state) {
    RawRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) run.frame();
}
BENCHMARK(BM_RawStep)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Manual time makes only the constructor's own measurement count, not the file writing or the
// teardown. It is passed in seconds, so 25 ms becomes 0.025.
void BM_LevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        BoardRun run(static_cast<int>(state.range(0)));
        state.SetIterationTime(run.loadMs() / 1000.0);
    }
}
BENCHMARK(BM_LevelLoad)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

template <class Run>
double timeFrames(Run& run, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) run.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Sorts its own copy. With an even count it takes the upper middle value, so {1, 2, 3, 4} gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Both runs advance together, in alternating slices, so they meet the same piles of boxes.
double interleavedRatio(int n) {
    BoardRun board(n);
    RawRun raw(n);
    raw.frame();  // the board already ran one step
    std::vector<double> ratios;
    // 21 rounds of 10 frames advance each side by 210 steps. The median of the per-round ratios
    // keeps one disturbed slice from moving the result.
    for (int round = 0; round < 21; ++round) {
        const double b = timeFrames(board, 10);
        const double r = timeFrames(raw, 10);
        if (r > 0.0) ratios.push_back(b / r);
    }
    return median(ratios);
}

}  // namespace

// The command line can filter the registered benchmarks, but the summary figures below are
// measured and printed on every run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double r200 = interleavedRatio(200);
    const double r1000 = interleavedRatio(1000);
    std::vector<double> loads;
    // The temporary run is destroyed at the end of each statement, so its folder is gone before
    // the next one writes the same path.
    for (int i = 0; i < 7; ++i) loads.push_back(BoardRun(500).loadMs());
    std::printf("board_vs_box2d_ratio_200: %.3f\n", r200);
    std::printf("board_vs_box2d_ratio_1000: %.3f\n", r1000);
    std::printf("level_load_ms_500: %.2f\n", median(loads));
    return 0;
}
