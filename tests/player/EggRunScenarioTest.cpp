// The keyboard through the built egg command: key lines of an input script play the sandbox
// level of world 1 as fingers on the head-up controls would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/EggRun.h"

namespace {

class EggRunKeys : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("egg_player_run_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "save");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the level with `script` for `frames` frames; returns the state file.
    std::string run(const std::string& script, int frames) {
        const std::string input = (dir / "keys.input").string();
        std::ofstream(input) << script;
        const std::string state = (dir / "state.json").string();
        const EggResult r = runEgg("run --level 1:1 --frames " + std::to_string(frames) + " --save " +
                                   shellQuote((dir / "save").string()) + " --input " + shellQuote(input) +
                                   " --state " + shellQuote(state));
        EXPECT_EQ(r.status, 0) << r.output;
        return readFile(state);
    }

    // A number that follows `"key":` in the board part of the state.
    static double field(const std::string& state, const std::string& key) {
        const size_t board = state.find("\"board\":");
        const size_t at = state.find("\"" + key + "\":", board);
        if (board == std::string::npos || at == std::string::npos) return -1e9;
        return std::stod(state.substr(at + key.size() + 3));
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(EggRunKeys, HoldingRightRollsTheEggAndUpJumps) {
    // The level starts a little after start-up; the egg rests at x 260.
    const std::string rolled = run("# roll right for two seconds\n"
                                   "200 key right down\n"
                                   "320 key right up\n",
                                   330);
    EXPECT_GT(field(rolled, "x"), 260.0 + 300.0) << rolled;
    EXPECT_EQ(field(rolled, "status"), 3.0);

    const std::string jumped = run("200 key up down\n"
                                   "201 key up up\n",
                                   215);
    EXPECT_GT(field(jumped, "y"), 86.0 + 100.0) << jumped;
}

TEST_F(EggRunKeys, EscapePausesAndZoomCycles) {
    const std::string paused = run("200 key z down\n"
                                   "201 key z up\n"
                                   "210 key esc down\n"
                                   "211 key esc up\n",
                                   240);
    EXPECT_EQ(field(paused, "status"), 1.0) << paused;
    EXPECT_EQ(field(paused, "zoomMode"), 2.0);
    const std::string resumed = run("210 key esc down\n"
                                    "211 key esc up\n"
                                    "230 key esc down\n"
                                    "231 key esc up\n",
                                    240);
    EXPECT_EQ(field(resumed, "status"), 3.0) << resumed;
}

TEST_F(EggRunKeys, TheGhostKeyPathChangesTheForm) {
    // c once: the ghost set; x then presses the ghost button, which is the one shown.
    const std::string state = run("200 key c down\n201 key c up\n"
                                  "210 key x down\n211 key x up\n",
                                  230);
    EXPECT_EQ(field(state, "form"), 2.0) << state;
}
