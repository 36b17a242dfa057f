// The desktop's simulated ad provider driving the real game: consent, preloads, the
// interstitial of the level-complete screen and the reward of a watched video.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/headless/GameSession.h"
#include "services/cAdsControl.h"
#include "app/cAppDelegate.h"
#include "app/cGameRoot.h"
#include "menus/cLevelCompleteMenu.h"
#include "profile/cProfile.h"
#include "support/TempDir.h"

namespace {

// Counts lines that contain the text, not occurrences, which fits a log with one record per line.
// A file that cannot be opened gives 0.
int countLines(const std::string& path, const std::string& needle) {
    std::ifstream f(path);
    std::string line;
    int n = 0;
    while (std::getline(f, line)) n += line.find(needle) != std::string::npos;
    return n;
}

class AdsSimScenario : public ::testing::Test {
protected:
    void SetUp() override {
        options.content = EGG_SOURCE_DIR "/content";
        options.save = save.str();
        // A fixed clock keeps the run independent of the day it is made on.
        options.now = 1700000000;
        options.nowGiven = true;
        options.adsSim = true;
        options.events = (save.path() / "events.jsonl").string();
        session = std::make_unique<GameSession>(options);
        std::string error;
        ASSERT_EQ(session->start(error), 0) << error;
    }
    void run(int n) {
        // `frame` goes on across calls, so the session sees one unbroken sequence of frames at 60
        // per second.
        for (int i = 0; i < n; ++i) session->runFrame(frame++, 1.f / 60.f);
    }
    // Reads the log afresh on each call. The closing quote in the pattern keeps longer names with
    // the same beginning out of the count.
    int events(const std::string& name) { return countLines(options.events, "\"name\":\"" + name + "\""); }
    TempDir save{"egg_adsim"};
    RunOptions options;
    // Declared after `save`, so it is destroyed first and the directory object outlives the game.
    std::unique_ptr<GameSession> session;
    long frame = 0;
};

}  // namespace

TEST_F(AdsSimScenario, InterstitialOnceAboutThreeSecondsAfterTheLevelCompleteScreen) {
    // Start-up (1.2 s), consent poll (3 s), preload (1 s) and the simulated load (1 s).
    run(60 * 7);
    cGameRoot* root = cAppDelegate::root();
    ASSERT_NE(root->getAdsControl()->getProvider(), nullptr);
    ASSERT_EQ(root->getAdsControl()->isInterstitialAdsReady(), 1);
    root->getProfile()->curWorld = 1;
    root->getProfile()->curLevel = 1;
    root->getProfile()->levelTime = 75;
    root->getLevelCompleteMenu()->ShowMenu();
    // 170 frames are about 2.83 s, just short of the three seconds; 30 more make 3.33 s.
    run(60 * 2 + 50);  // 2.8 s
    EXPECT_EQ(events("kivadsShowInterstition"), 0);
    run(30);  // 3.3 s
    EXPECT_EQ(events("kivadsShowInterstition"), 1);
    // Ten more seconds with the screen still open must not bring a second ad.
    run(60 * 10);
    EXPECT_EQ(events("kivadsShowInterstition"), 1);
}

TEST_F(AdsSimScenario, WatchedVideoGivesFourLives) {
    run(60 * 7);
    cGameRoot* root = cAppDelegate::root();
    ASSERT_EQ(root->getAdsControl()->isVideoAdsReady(), 1);
    const int lives = root->getProfile()->Life;
    cGameRoot::clickLevelMenuWatchAds(ePictureClickStatus(1), nullptr, nullptr, nullptr);
    EXPECT_EQ(events("kivadsShowVideoRewards"), 1);
    run(60);
    EXPECT_EQ(root->getProfile()->Life, lives);  // the reward comes two seconds later
    // Brings the total to 130 frames, about 2.17 s, just past the two-second wait.
    run(70);
    EXPECT_EQ(root->getProfile()->Life, lives + 4);
    EXPECT_EQ(events("kivadsGiveRewards"), 1);
}
