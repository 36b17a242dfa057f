#include "services/cAdsCallbacks.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
std::vector<cAdsCallbacks::eCallback> g_pending;  // guarded by g_mutex
// The target, and a number that changes with it: a batch taken from the queue is delivered
// only while the target it was queued for is still the installed one. Written on the game's
// thread; atomic so that a post from another thread never reads a torn value.
std::atomic<cAdsCallbacks*> g_target{nullptr};
std::atomic<unsigned long> g_generation{0};
std::atomic<long> g_droppedFull{0};

void deliver(cAdsCallbacks* target, cAdsCallbacks::eCallback which) {
    switch (which) {
        case cAdsCallbacks::kBannerLoadedCompleate: target->BannerLoadedCompleate(); break;
        case cAdsCallbacks::kBannerLoadedFails: target->BannerLoadedFails(); break;
        case cAdsCallbacks::kClickOnBanner: target->ClickOnBanner(); break;
        case cAdsCallbacks::kGiveRewards: target->giveRewards(); break;
    }
}

}  // namespace

cAdsCallbacks::~cAdsCallbacks() {
    if (g_target.load() == this) install(nullptr);
}

void cAdsCallbacks::install(cAdsCallbacks* target) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_target.load() == target) return;
    // What was queued was meant for the target that leaves.
    g_pending.clear();
    g_target.store(target);
    g_generation.fetch_add(1);
}

cAdsCallbacks* cAdsCallbacks::get() { return g_target.load(); }

bool cAdsCallbacks::post(eCallback which) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_pending.size() >= static_cast<size_t>(kMaxPending)) {
        g_droppedFull.fetch_add(1);
        return false;
    }
    g_pending.push_back(which);
    return true;
}

int cAdsCallbacks::dispatchPending() {
    std::vector<eCallback> batch;
    unsigned long generation;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_pending.empty()) return 0;
        batch.swap(g_pending);
        generation = g_generation.load();
    }
    // A target may uninstall itself (or install another) from inside a callback; the rest of
    // the batch was meant for it and goes nowhere.
    for (eCallback which : batch) {
        if (g_generation.load() != generation) break;
        if (cAdsCallbacks* target = g_target.load()) deliver(target, which);
    }
    return static_cast<int>(batch.size());
}

void cAdsCallbacks::clearPending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.clear();
}

long cAdsCallbacks::droppedForFullQueue() { return g_droppedFull.load(); }
