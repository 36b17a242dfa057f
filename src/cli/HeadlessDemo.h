#pragma once
// `egg play` without a display: plays the first level from its recorded solution (when the
// repository has one), saves a screenshot every second into out/demo/, shows a progress line
// on a terminal and prints a short summary.
#include <string>

#include "platform/headless/RunOptions.h"

class HeadlessDemo {
public:
    // `saveGiven`: the player named a save folder; otherwise a fresh one is used and removed,
    // so the demo neither reads nor changes the player's progress.
    HeadlessDemo(const RunOptions& options, bool saveGiven);
    // Runs the demo, saying first why there is no window; returns the exit status (messages
    // on stderr).
    int run(const std::string& reason);

    static constexpr long kDefaultFrames = 30 * 60;
    static constexpr long kShotEvery = 60;
    // Frames still run after the level is won, to show what follows.
    static constexpr long kAfterWin = 120;

    // The solution file of a level in a repository: <repo>/tests/solutions/w<W>_l<LL>.input.
    static std::string solutionPath(const std::string& contentRoot, int world, int level);

    // What the end-of-run state says, for the summary.
    struct Summary {
        bool hasLevel = false;  // a board was running
        int boardStatus = -1;
        int world = 0, level = 0;
        long coins = 0;
    };
    static Summary readState(const std::string& stateJson);
    static constexpr int kBoardWon = 5;

private:
    RunOptions options_;
    bool saveGiven_;
};
