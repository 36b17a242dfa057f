#include "services/cAdsCallbacks.h"

#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
std::vector<cAdsCallbacks::eCallback> g_pending;
cAdsCallbacks* g_target = nullptr;  // read and written on the game's thread only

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
    if (g_target == this) g_target = nullptr;
}

void cAdsCallbacks::install(cAdsCallbacks* target) { g_target = target; }

cAdsCallbacks* cAdsCallbacks::get() { return g_target; }

void cAdsCallbacks::post(eCallback which) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back(which);
}

int cAdsCallbacks::dispatchPending() {
    std::vector<eCallback> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_pending.empty()) return 0;
        batch.swap(g_pending);
    }
    // A target may uninstall itself (or install another) from inside a callback, so the
    // target is read again before each delivery.
    for (eCallback which : batch)
        if (cAdsCallbacks* target = g_target) deliver(target, which);
    return static_cast<int>(batch.size());
}

void cAdsCallbacks::clearPending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.clear();
}
