// The level-won flow end to end: `egg run` plays the small lever-and-exit level of
// tests/traps/data from an input script.
#include <gtest/gtest.h>

#include <string>

#include "support/EggRun.h"
#include "support/TempDir.h"
#include "TrapsFixture.h"
#include "entities/traps/cEnButton.h"
#include "engine/ParticleSystem.h"

namespace {

// Checks winning a level from the outside and from the inside. The WinLevelTest cases run the egg
// command for a fixed number of frames through play(), then search the event log, final state and
// saved profile that it wrote. The ExitTest cases skip the command and drive one exit on a fixture
// board, where single frames and fields can be watched.
const std::string kContent = std::string(EGG_SOURCE_DIR) + "/tests/traps/data";

struct EggSession {
    EggResult result;
    std::string events, state, profile;
};

// Save, events and state all go below dir, so tests with different directories share nothing. An
// empty input leaves the --input option out, and the level then runs without a script.
EggSession play(const TempDir& dir, const std::string& input, int frames) {
    EggSession r;
    std::string args = "run --content " + shellQuote(kContent) + " --save " + shellQuote(dir.str() + "/save") +
                       " --level 1:1 --frames " + std::to_string(frames) + " --events " +
                       shellQuote(dir.str() + "/events.jsonl") + " --state " + shellQuote(dir.str() + "/state.json");
    if (!input.empty()) args += " --input " + shellQuote(input);
    r.result = runEgg(args);
    r.events = readFile(dir.str() + "/events.jsonl");
    r.state = readFile(dir.str() + "/state.json");
    r.profile = readFile(dir.str() + "/save/datag.xml");
    return r;
}

// The search resumes one character after the last hit, so overlapping hits count: "aa" is found
// twice in "aaa".
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The attributes of one level record of the saved profile, as text.
std::string levelRecord(const std::string& profile, int level) {
    const size_t world = profile.find("<world_1");
    // The space after the number keeps level 1 from matching level_10. If the world is missing,
    // the search starts at npos and finds nothing, and the test below returns an empty text.
    const size_t at = profile.find("<level_" + std::to_string(level) + " ", world);
    if (world == std::string::npos || at == std::string::npos) return "";
    return profile.substr(at, profile.find('>', at) - at);
}

}  // namespace

TEST(WinLevelTest, TheEggPullsTheLeverAndRollsIntoTheOpenedExit) {
    TempDir dir("egg_traps_win");
    const EggSession r = play(dir, kContent + "/win_lever.input", 600);
    ASSERT_EQ(r.result.status, 0) << r.result.output;
    EXPECT_EQ(occurrences(r.events, "\"name\":\"kivLever_lev_1_60\""), 1);
    // The quote before LevelEnd_1 keeps the All_LevelEnd_1 event out of this count.
    EXPECT_EQ(occurrences(r.events, "\"name\":\"LevelEnd_1\",\"value\":\"1\""), 1) << r.events;
    EXPECT_EQ(occurrences(r.events, "\"name\":\"All_LevelEnd_1\",\"value\":\"1\""), 1);
    // The bare name also matches inside All_LevelEnd_1, so the lever has to come before whichever
    // of the two was logged first.
    EXPECT_LT(r.events.find("kivLever_lev_1_60"), r.events.find("LevelEnd_1")) << "the lever came first";
    EXPECT_NE(r.state.find("\"board\":{\"status\":1"), std::string::npos) << "paused behind the level-complete screen\n"
                                                                         << r.state;
    // In the profile the won level has status 2 and the level it opened has 1; the test without a
    // win finds 0 there.
    EXPECT_NE(levelRecord(r.profile, 1).find("status=\"2\""), std::string::npos) << levelRecord(r.profile, 1);
    EXPECT_NE(levelRecord(r.profile, 2).find("status=\"1\""), std::string::npos) << "the next level is open";
}

TEST(WinLevelTest, WithoutTheLeverTheLevelIsNotWon) {
    TempDir dir("egg_traps_nowin");
    // Same level and same 600 frames as the winning run, so the script is the one difference.
    const EggSession r = play(dir, "", 600);
    ASSERT_EQ(r.result.status, 0) << r.result.output;
    EXPECT_EQ(occurrences(r.events, "LevelEnd_"), 0);
    EXPECT_NE(r.state.find("\"board\":{\"status\":3"), std::string::npos) << r.state;
    EXPECT_NE(levelRecord(r.profile, 2).find("status=\"0\""), std::string::npos) << levelRecord(r.profile, 2);
}

// --- the exit on its own, in the board ---

using trapstest::TrapsFixture;

class ExitTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_win.xml");
        exit = withLink<cEnButton>(60, cEnButton::KindExit);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use exit
        // without checking it.
        ASSERT_NE(exit, nullptr);
    }
    cEnButton* exit = nullptr;
};

TEST_F(ExitTest, ClosedExitLetsTheEggThrough) {
    probe(engine::Vec2(832.f, 100.f));
    seconds(0.5f);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay);
    EXPECT_FALSE(exit->active);
}

TEST_F(ExitTest, ItsLinkOpensItOnceAndTheEggWalkingInWins) {
    board->button_run(60, 0);
    EXPECT_TRUE(exit->active);
    EXPECT_TRUE(exit->picture->isPlayAnimation());
    // Asserted because the next lines index the list and follow the pointer.
    ASSERT_FALSE(exit->picture->particles.empty());
    ASSERT_NE(exit->picture->particles[0].system, nullptr);
    EXPECT_TRUE(exit->picture->particles[0].system->isActive());
    EXPECT_TRUE(exit->picture->particles[0].system->isVisible());
    EXPECT_TRUE(board->cameraShow) << "the camera looks at the opened exit";
    EXPECT_NEAR(board->cameraShowTarget.x, 800.f, 1.f);  // the body's centre
    const float until = board->cameraShowEndTime;
    board->button_run(60, 0);
    EXPECT_FLOAT_EQ(board->cameraShowEndTime, until) << "an open exit does not open again";

    // The camera show is ended by hand instead of waited out before the egg is put in.
    board->cameraShow = false;
    probe(engine::Vec2(832.f, 100.f));
    // The win is seen within two frames and the pause one frame later; previousStatus keeps the
    // win, which tells this pause from an ordinary one.
    frames(2);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusWin);
    frames(1);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPause);
    EXPECT_EQ(board->previousStatus, BoardStatusWin);
    EXPECT_EQ(bridge.countEvent("LevelEnd_2_5"), 1);
}
