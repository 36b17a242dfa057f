/*
 * Drives cAdsControl frame by frame against a fake platform bridge that records calls and gives
 * answers chosen by the test. Stepping frames lets the control ask for consent, create its
 * provider and request ads, all of which show up as method names in the bridge's call list. Ad
 * events travel the other way: cAdsCallbacks::post() queues them and a later frame delivers them
 * to the provider. The last two tests use the provider classes directly, without a scene.
 */
#include <gtest/gtest.h>

#include "services/cAdsCallbacks.h"
#include "services/cAdsControl.h"
#include "services/cKivads.h"
#include "services/cKivadsAndroidAdmob.h"
#include "profile/cProfile.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "support/RecordingBridge.h"
#include "support/TempDir.h"
#include "support/Frames.h"

namespace {

// The ads bridge answers as a test sets it up.
class AdsBridge : public TestBridge {
public:
    // Records the call before answering. The flags are read at each call, so a test can change
    // them halfway through. Showing an ad succeeds exactly when the matching ready flag is set,
    // and an unknown method gives a false result although the call itself returns true.
    bool callStaticBool(const std::string& c, const std::string& m, const std::string& sig,
                        const std::vector<std::string>& args, bool& result) override {
        calls.push_back({c, m, sig, args});
        if (m == "GDRPEnable") result = consent;
        else if (m == "readyInterstitialAd") result = interstitialReady;
        else if (m == "readyRewardedAd") result = videoReady;
        else if (m == "showInterstitial") result = interstitialReady;
        else if (m == "showRewardedAd") result = videoReady;
        else result = false;
        return true;
    }
    // Counts since the list was last cleared, by method name alone; class and arguments do not
    // matter.
    int count(const std::string& method) const {
        int n = 0;
        for (const auto& c : calls) n += c.method == method;
        return n;
    }
    bool consent = true, interstitialReady = false, videoReady = false;
};

// A global because the reward callback is a plain function pointer and cannot carry a counter of
// its own.
int g_rewards = 0;
void reward() { ++g_rewards; }

class AdsControlTest : public ::testing::Test {
protected:
    // The bridge is installed before the profile and the ads control exist, so whatever they call
    // lands in the recording. Both are added to the running scene, which is what lets stepFrame()
    // reach them.
    void SetUp() override {
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
        engine::FileUtils::getInstance().setWritablePath(save.str());
        cPlatformBridge::install(&bridge);
        engine::Director::getInstance().reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        profile = cProfile::create();
        profile->ChkVersion("xml/datag.xml");
        profile->analyticsEnabled = true;
        scene->addChild(profile);
        ads = cAdsControl::create();
        scene->addChild(ads);
        g_rewards = 0;
    }
    // The scene is dropped while the bridge is still installed, and the bridge is uninstalled
    // before this fixture, which owns it, is destroyed.
    void TearDown() override {
        engine::Director::getInstance().reset();
        cPlatformBridge::install(nullptr);
    }
    // Frames of 0.1 s; returns the number of frames until the provider exists (or -1).
    int framesUntilProvider(int max) {
        for (int i = 1; i <= max; ++i) {
            stepFrame(0.1f);
            if (ads->getProvider()) return i;
        }
        return -1;
    }
    void frames(int n, float dt = 0.1f) {
        stepFrames(n, dt);
    }
    TempDir save{"egg_ads"};
    AdsBridge bridge;
    engine::Scene* scene = nullptr;
    cProfile* profile = nullptr;
    cAdsControl* ads = nullptr;
};

}  // namespace

TEST_F(AdsControlTest, ProviderComesWhenMoreThanThreeSecondsHavePassed) {
    // -1 means there is no provider yet; once one exists the answer is 0 until an ad is ready, as
    // the last line of this test shows.
    EXPECT_EQ(ads->isVideoAdsReady(), -1);
    EXPECT_EQ(ads->isInterstitialAdsReady(), -1);
    EXPECT_FALSE(ads->showInterstitialAds());
    // 0.1 s frames: the poll fires once the timer exceeds 3.0 s (31st frame, float sums).
    int frame = framesUntilProvider(100);
    // Both counts are accepted because 0.1 has no exact float value, so rounding decides whether
    // the sum passes 3.0 on frame 30 or 31.
    EXPECT_GE(frame, 30);
    EXPECT_LE(frame, 31);
    EXPECT_EQ(bridge.count("GDRPEnable"), 1);
    EXPECT_EQ(bridge.count("InitializeAds"), 1);
    EXPECT_EQ(ads->isVideoAdsReady(), 0);
}

TEST_F(AdsControlTest, NoConsentNoProviderAndPollEveryThreeSeconds) {
    bridge.consent = false;
    EXPECT_EQ(framesUntilProvider(100), -1);
    // The timer starts again after each refusal. 100 frames are 10 s, so a fourth poll at about
    // 12.4 s is out of reach.
    EXPECT_EQ(bridge.count("GDRPEnable"), 3);  // at 3.1 s, 6.2 s and 9.3 s
    EXPECT_EQ(bridge.count("InitializeAds"), 0);
    ads->showRewardsDontStop();
    EXPECT_EQ(bridge.count("showRewardedAd"), 0);
}

TEST_F(AdsControlTest, PreloadsAfterOneSecondThenEveryFive) {
    ASSERT_GT(framesUntilProvider(100), 0);
    // Drops the calls made while waiting for the provider, so the counts and times below start at
    // its creation.
    bridge.calls.clear();
    frames(11);  // 1.1 s
    EXPECT_EQ(bridge.count("preLoadInterstitialAd"), 1);
    EXPECT_EQ(bridge.count("loadRewardedAd"), 1);
    EXPECT_EQ(bridge.count("LoadBannerAd"), 0);
    frames(40);  // 5.1 s: the first banner request
    EXPECT_EQ(bridge.count("LoadBannerAd"), 1);
    EXPECT_EQ(bridge.count("preLoadInterstitialAd"), 1);
    // 11 + 40 + 10 frames make 61, or 6.1 s since the provider appeared.
    frames(10);  // 6.1 s: five seconds after the first request
    EXPECT_EQ(bridge.count("preLoadInterstitialAd"), 2);
    bridge.interstitialReady = true;
    // Another 5 s, a full request interval, so a request would have been due if the ad were not
    // ready.
    frames(50);
    EXPECT_EQ(bridge.count("preLoadInterstitialAd"), 2);  // ready: nothing more asked
}

TEST_F(AdsControlTest, BannerShownOnceLoaded) {
    ASSERT_GT(framesUntilProvider(100), 0);
    frames(2);
    EXPECT_EQ(bridge.count("ShowBannerAd"), 0);
    // post() only queues the event; the frame that follows delivers it and shows the banner.
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedCompleate);
    frames(1);
    EXPECT_EQ(bridge.count("ShowBannerAd"), 1);
    EXPECT_EQ(bridge.countEvent("kivadsShowBanner"), 1);
    // 10 s more, enough for several request intervals: the banner is neither shown twice nor
    // loaded again.
    frames(100);
    EXPECT_EQ(bridge.count("ShowBannerAd"), 1);
    EXPECT_EQ(bridge.count("LoadBannerAd"), 0);  // loaded: never requested
}

// One video is shown but two reward events arrive, and both pay out: the callback stays set after
// its first use and rewards are not limited to one per show.
TEST_F(AdsControlTest, RewardComesFromTheLastCallbackEveryTime) {
    ASSERT_GT(framesUntilProvider(100), 0);
    bridge.videoReady = true;
    ads->setRewardCallback(&reward);
    ads->showRewardsDontStop();
    EXPECT_EQ(bridge.countEvent("kivadsShowVideoRewards"), 1);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    frames(1);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    // The second event is already posted here, yet the count is still 1, which proves that post()
    // does not call the reward itself.
    EXPECT_EQ(g_rewards, 1);  // delivered on the game's thread, in the next frame
    frames(1);
    EXPECT_EQ(g_rewards, 2);
    EXPECT_EQ(bridge.countEvent("kivadsGiveRewards"), 2);
}

TEST_F(AdsControlTest, InterstitialShownOnlyWhenTheProviderSaysSo) {
    ASSERT_GT(framesUntilProvider(100), 0);
    EXPECT_FALSE(ads->showInterstitialAds());
    // A refused show must not be reported as an event; only the successful one below is counted.
    EXPECT_EQ(bridge.countEvent("kivadsShowInterstition"), 0);
    bridge.interstitialReady = true;
    EXPECT_TRUE(ads->showInterstitialAds());
    EXPECT_EQ(bridge.countEvent("kivadsShowInterstition"), 1);
}

TEST(Kivads, BaseProviderHasNoAdsAndCallbacksAreOptional) {
    cKivads* k = new cKivads();
    EXPECT_FALSE(k->showInterstitialAd());
    EXPECT_FALSE(k->readyRewardsDontStopAd());
    k->giveRewards();  // no callback: nothing
    // This test has no fixture to reset the counter, so it may still hold rewards from an earlier
    // test.
    g_rewards = 0;
    k->rewardCallback = &reward;
    k->giveRewards();
    EXPECT_EQ(g_rewards, 1);
    // Created with new and never handed to a scene, so the test gives up its own reference.
    k->release();
}

TEST(KivadsAndroidAdmob, MissingJavaClassReadsAsNo) {
    cPlatformBridge::install(nullptr);  // the empty bridge: KivAds is missing
    cKivadsAndroidAdmob* k = new cKivadsAndroidAdmob();
    EXPECT_FALSE(k->showInterstitialAd());
    EXPECT_FALSE(k->readyInterstitialAd());
    k->loadBanner();
    // The provider registered itself when it was constructed; after its release get() returns null
    // again.
    EXPECT_EQ(cAdsCallbacks::get(), k);
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedFails);
    // No frames are stepped in this test, so the queue is emptied by hand.
    cAdsCallbacks::dispatchPending();
    EXPECT_EQ(k->bannerState, cKivads::BannerFailed);
    k->release();
    EXPECT_EQ(cAdsCallbacks::get(), nullptr);
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedCompleate);
    // The event counts as handled even with no receiver, and it leaves the queue, so a provider
    // created later does not get it.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);  // nobody registered: dropped
}
