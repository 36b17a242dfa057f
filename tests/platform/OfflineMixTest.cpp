// 30 s of level 1:1 played from its solution (with extra jumps and throws), mixed offline by
// the headless audio engine: the mix stays below full scale at a moderate loudness, it is the
// same on a replay, and mixing changes nothing the game sees.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/headless/GameSession.h"
#include "platform/headless/InputScript.h"
#include "support/TempDir.h"

namespace {

struct MixRun {
    std::vector<int16_t> mix;
    std::vector<std::string> calls;
};

MixRun playLevel(bool mixing) {
    TempDir save("egg_mix");
    RunOptions options;
    options.content = EGG_SOURCE_DIR "/content";
    options.save = save.str();
    options.now = 1700000000;
    options.nowGiven = true;
    options.world = options.level = 1;
    options.frames = 1800;
    // The solution without its quit, with a jump every second and a bone now and then.
    const std::string script = (save.path() / "play.input").string();
    {
        std::ifstream in(EGG_SOURCE_DIR "/tests/solutions/w1_l01.input");
        std::ofstream out(script);
        std::string line;
        while (std::getline(in, line))
            if (line.find("quit") == std::string::npos) out << line << "\n";
        for (int f = 240; f < 1700; f += 60) out << f << " key up down\n" << f + 8 << " key up up\n";
        for (int f = 270; f < 1700; f += 150) out << f << " key x down\n" << f + 4 << " key x up\n";
    }
    options.input = script;
    MixRun run;
    GameSession session(options);
    if (mixing)
        session.audio().setMixSink([&](const int16_t* s, size_t n) { run.mix.insert(run.mix.end(), s, s + 2 * n); });
    std::string error;
    EXPECT_EQ(session.start(error), 0) << error;
    session.runHeadless();
    for (const AudioCall& c : session.audio().calls())
        run.calls.push_back(c.op + " " + std::to_string(c.id) + " " + c.file + " " + std::to_string(c.volume));
    return run;
}

}  // namespace

TEST(OfflineMix, ThirtySecondsOfLevelOnePeakBelowFullScaleAtAModerateLoudness) {
    const MixRun run = playLevel(true);
    ASSERT_EQ(run.mix.size(), size_t(30 * 44100 * 2));
    int peak = 0;
    double sum = 0;
    size_t atFull = 0;
    for (int16_t s : run.mix) {
        peak = std::max(peak, std::abs(int(s)));
        sum += double(s) * s;
        atFull += std::abs(int(s)) >= 32767;
    }
    const double peakDb = 20 * std::log10(peak / 32768.0);
    const double rmsDb = 20 * std::log10(std::sqrt(sum / run.mix.size()) / 32768.0);
    RecordProperty("peak_dbfs", std::to_string(peakDb));
    RecordProperty("rms_dbfs", std::to_string(rmsDb));
    EXPECT_EQ(atFull, 0u);
    EXPECT_LT(peakDb, -1.0);
    EXPECT_GT(rmsDb, -30.0);  // the music is there
    EXPECT_LT(rmsDb, -14.0);  // and not loud
    // Effects were heard: the run played more than the music.
    size_t plays = 0;
    for (const std::string& c : run.calls) plays += c.rfind("play ", 0) == 0;
    EXPECT_GT(plays, 10u);
}

TEST(OfflineMix, AReplayMixesTheSameAndMixingChangesNothingTheGameSees) {
    const MixRun a = playLevel(true);
    const MixRun b = playLevel(true);
    const MixRun silent = playLevel(false);
    EXPECT_TRUE(a.mix == b.mix);
    EXPECT_EQ(a.calls, b.calls);
    EXPECT_EQ(a.calls, silent.calls);
    EXPECT_TRUE(silent.mix.empty());
}
