// The hand-over of the ad provider's callbacks to the game's thread (no JVM needed).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/cAdsCallbacks.h"

namespace {

class Target : public cAdsCallbacks {
public:
    void BannerLoadedCompleate() override { seen.push_back("loaded"); }
    void BannerLoadedFails() override { seen.push_back("fails"); }
    void ClickOnBanner() override {
        seen.push_back("click");
        if (onClick) onClick();
    }
    void giveRewards() override { seen.push_back("rewards"); }
    std::vector<std::string> seen;
    std::function<void()> onClick;
};

class AdsCallbacks : public ::testing::Test {
protected:
    void SetUp() override { cAdsCallbacks::clearPending(); }
    void TearDown() override {
        cAdsCallbacks::install(nullptr);
        cAdsCallbacks::clearPending();
    }
};

TEST_F(AdsCallbacks, DeliveredInOrderOnlyWhenDispatched) {
    Target t;
    cAdsCallbacks::install(&t);
    EXPECT_EQ(cAdsCallbacks::get(), &t);
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedFails);
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedCompleate);
    cAdsCallbacks::post(cAdsCallbacks::kClickOnBanner);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    EXPECT_TRUE(t.seen.empty());
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 4);
    EXPECT_EQ(t.seen, (std::vector<std::string>{"fails", "loaded", "click", "rewards"}));
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 0);
}

TEST_F(AdsCallbacks, TargetThatIsDestroyedRemovesItself) {
    {
        auto t = std::make_unique<Target>();
        cAdsCallbacks::install(t.get());
    }
    EXPECT_EQ(cAdsCallbacks::get(), nullptr);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);  // dropped, not delivered to freed memory
}

TEST_F(AdsCallbacks, DestroyingAnotherObjectKeepsTheTarget) {
    Target kept;
    cAdsCallbacks::install(&kept);
    { Target other; }
    EXPECT_EQ(cAdsCallbacks::get(), &kept);
}

TEST_F(AdsCallbacks, PostedWhileDeliveringWaitsForTheNextDispatch) {
    Target t;
    t.onClick = [] { cAdsCallbacks::post(cAdsCallbacks::kGiveRewards); };
    cAdsCallbacks::install(&t);
    cAdsCallbacks::post(cAdsCallbacks::kClickOnBanner);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
    EXPECT_EQ(t.seen, std::vector<std::string>{"click"});
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
    EXPECT_EQ(t.seen, (std::vector<std::string>{"click", "rewards"}));
}

TEST_F(AdsCallbacks, TargetThatUninstallsItselfGetsNoMore) {
    Target t;
    t.onClick = [] { cAdsCallbacks::install(nullptr); };
    cAdsCallbacks::install(&t);
    cAdsCallbacks::post(cAdsCallbacks::kClickOnBanner);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 2);
    EXPECT_EQ(t.seen, std::vector<std::string>{"click"});
}

TEST_F(AdsCallbacks, PostsFromManyThreadsAreAllDelivered) {
    Target t;
    cAdsCallbacks::install(&t);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int k = 0; k < 500; ++k) cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
        });
    int delivered = 0;
    for (int round = 0; round < 50; ++round) delivered += cAdsCallbacks::dispatchPending();
    for (auto& th : threads) th.join();
    delivered += cAdsCallbacks::dispatchPending();
    EXPECT_EQ(delivered, 2000);
    EXPECT_EQ(t.seen.size(), 2000u);
}

}  // namespace
