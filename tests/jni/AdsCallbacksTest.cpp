// The hand-over of the ad provider's callbacks to the game's thread (no JVM needed).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/cAdsCallbacks.h"

namespace {

// Records instead of acting: an override appends one short word to seen, so a single vector shows
// which callbacks arrived, how often and in what order.
class Target : public cAdsCallbacks {
public:
    void BannerLoadedCompleate() override { seen.push_back("loaded"); }
    void BannerLoadedFails() override { seen.push_back("fails"); }
    void ClickOnBanner() override {
        seen.push_back("click");
        // Runs inside the delivery, after "click" is recorded, so a test can post or change the
        // target in the middle of a batch. An empty std::function would throw when called, hence
        // the check.
        if (onClick) onClick();
    }
    void giveRewards() override { seen.push_back("rewards"); }
    std::vector<std::string> seen;
    std::function<void()> onClick;
};

class AdsCallbacks : public ::testing::Test {
protected:
    // The queue and the installed target are static and outlive a test, so leftovers of an earlier
    // one are dropped first.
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
    // "fails" is posted before "loaded", so the comparison below proves posting order, not an
    // order by kind.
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
        // On the heap in an inner scope, so that the destructor has run before get() is asked.
        auto t = std::make_unique<Target>();
        cAdsCallbacks::install(t.get());
    }
    EXPECT_EQ(cAdsCallbacks::get(), nullptr);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);  // dropped, not delivered to freed memory
}

TEST_F(AdsCallbacks, DestroyingAnotherObjectKeepsTheTarget) {
    Target kept;
    // A destructor that cleared the target without comparing it with itself would fail here.
    cAdsCallbacks::install(&kept);
    { Target other; }
    EXPECT_EQ(cAdsCallbacks::get(), &kept);
}

TEST_F(AdsCallbacks, PostedWhileDeliveringWaitsForTheNextDispatch) {
    Target t;
    // If the running batch also took what is posted during it, the first dispatch would return 2,
    // and a callback that posts itself again could keep the loop going.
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
    // The return value counts the entries taken from the queue, not those delivered: two are
    // taken, but the click removes the target before the reward's turn.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 2);
    EXPECT_EQ(t.seen, std::vector<std::string>{"click"});
}

TEST_F(AdsCallbacks, PostsFromManyThreadsAreAllDelivered) {
    Target t;
    cAdsCallbacks::install(&t);
    std::vector<std::thread> threads;
    // Four threads with 500 posts each make the 2000 expected below.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int k = 0; k < 500; ++k) cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
        });
    int delivered = 0;
    // These rounds overlap with the posting and may take anything from nothing to a large batch.
    // What is left after the joins is taken by the last dispatch, so the sum is exact whatever the
    // timing. Target needs no lock, because callbacks run on the dispatching thread.
    for (int round = 0; round < 50; ++round) delivered += cAdsCallbacks::dispatchPending();
    for (auto& th : threads) th.join();
    delivered += cAdsCallbacks::dispatchPending();
    EXPECT_EQ(delivered, 2000);
    EXPECT_EQ(t.seen.size(), 2000u);
}

}  // namespace

namespace {

class AdsCallbacksLifetime : public AdsCallbacks {};

TEST_F(AdsCallbacksLifetime, CallbacksOfAGameThatHasGoneNeverReachTheNext) {
    // Uninstalled by the game's end, destroyed, or replaced by the next game's provider.
    const std::vector<std::function<void(std::unique_ptr<Target>&)>> ends = {
        [](std::unique_ptr<Target>&) { cAdsCallbacks::install(nullptr); },
        [](std::unique_ptr<Target>& t) { t.reset(); },
        [](std::unique_ptr<Target>&) {},
    };
    // One round for each way a target can go. In the third the first target is still installed and
    // alive when the next one takes its place.
    for (size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        auto first = std::make_unique<Target>();
        cAdsCallbacks::install(first.get());
        cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
        cAdsCallbacks::post(cAdsCallbacks::kClickOnBanner);
        ends[i](first);
        Target next;
        cAdsCallbacks::install(&next);
        // Zero, not two: entries posted for the earlier target are discarded when it goes, so they
        // don't even count as taken. An entry posted while no target is installed does count, as
        // the test of the destroyed target shows.
        EXPECT_EQ(cAdsCallbacks::dispatchPending(), 0);
        EXPECT_TRUE(next.seen.empty());
        // What comes after the change is the new target's.
        cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
        EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
        EXPECT_EQ(next.seen, std::vector<std::string>{"rewards"});
        // Null in the second round, where the target was destroyed.
        if (first) {
            EXPECT_TRUE(first->seen.empty());
        }
        cAdsCallbacks::install(nullptr);
    }
}

TEST_F(AdsCallbacksLifetime, InstallingTheSameTargetAgainKeepsItsCallbacks) {
    Target t;
    cAdsCallbacks::install(&t);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    // The same pointer is no change of target, so the waiting reward survives; clearing the queue
    // on every install would lose it.
    cAdsCallbacks::install(&t);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
    EXPECT_EQ(t.seen, std::vector<std::string>{"rewards"});
}

TEST_F(AdsCallbacksLifetime, TargetReplacedWhileDeliveringGetsNoneOfTheOldBatch) {
    // Declared before t and so destroyed after it, because t's hook holds a reference to it.
    Target next;
    Target t;
    t.onClick = [&next] { cAdsCallbacks::install(&next); };
    cAdsCallbacks::install(&t);
    cAdsCallbacks::post(cAdsCallbacks::kClickOnBanner);
    cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedFails);
    // The whole batch of three is taken, but the two entries after the click belong to the
    // replaced target and go to nobody.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 3);
    EXPECT_EQ(t.seen, std::vector<std::string>{"click"});
    EXPECT_TRUE(next.seen.empty());
}

TEST_F(AdsCallbacksLifetime, TheQueueIsBounded) {
    Target t;
    cAdsCallbacks::install(&t);
    // The counter is static and may hold drops from earlier tests, so the difference is compared,
    // not the value.
    const long droppedBefore = cAdsCallbacks::droppedForFullQueue();
    int accepted = 0;
    // post() returns whether the entry was queued. With 100 posts more than fit, the sum stops at
    // kMaxPending and the rest are refused.
    for (int i = 0; i < cAdsCallbacks::kMaxPending + 100; ++i) accepted += cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
    EXPECT_EQ(accepted, cAdsCallbacks::kMaxPending);
    EXPECT_EQ(cAdsCallbacks::droppedForFullQueue() - droppedBefore, 100);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), cAdsCallbacks::kMaxPending);
    EXPECT_EQ(t.seen.size(), size_t(cAdsCallbacks::kMaxPending));
    // Room again once delivered.
    EXPECT_TRUE(cAdsCallbacks::post(cAdsCallbacks::kClickOnBanner));
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
}

TEST_F(AdsCallbacksLifetime, PostsRacingATargetChangeGoToOneTargetOnly) {
    // Threads post while the game's thread replaces the target again and again: every
    // callback is delivered at most once, to a target that was installed when it came.
    std::vector<std::unique_ptr<Target>> targets;
    for (int i = 0; i < 8; ++i) targets.push_back(std::make_unique<Target>());
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            // Refused posts are not counted. The counter is raised after the post, so it can lag
            // behind while the threads run; it is read after the joins.
            while (!stop.load())
                if (cAdsCallbacks::post(cAdsCallbacks::kGiveRewards)) posted.fetch_add(1);
        });
    int taken = 0;
    for (int round = 0; round < 400; ++round) {
        // Neighbouring rounds differ by one modulo 8, so every install is a real change of target.
        cAdsCallbacks::install(targets[size_t(round) % targets.size()].get());
        taken += cAdsCallbacks::dispatchPending();
    }
    stop.store(true);
    for (auto& th : threads) th.join();
    size_t delivered = 0;
    for (const auto& t : targets) delivered += t->seen.size();
    // Upper bounds, not equalities: entries discarded by a target change, or still queued after
    // the last round, were posted but not delivered.
    EXPECT_LE(delivered, size_t(posted.load()));
    EXPECT_LE(long(taken), long(posted.load()));
    cAdsCallbacks::install(nullptr);
}

}  // namespace
