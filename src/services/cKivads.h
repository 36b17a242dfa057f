#pragma once
// The ad provider: banner, interstitials, rewarded videos and rewarded interstitials. The
// base provider has no ads at all; a platform provider forwards to its ad system.
#include "engine/Layer.h"

class cKivads : public engine::Layer {
public:
    using Callback = void (*)();

    enum eBannerState { BannerNotLoaded = 0, BannerLoaded = 1, BannerFailed = 2 };

    cKivads();
    ~cKivads() override;
    void update(float dt) override {}

    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void loadBanner() {}
    virtual bool showInterstitialAd() { return false; }
    virtual bool readyInterstitialAd() { return false; }
    virtual void loadInterstitialAd() {}
    virtual bool showRewardsDontStopAd() { return false; }
    virtual bool readyRewardsDontStopAd() { return false; }
    virtual void loadRewardsDontStopAd() {}
    virtual bool showRewardedInterstitialAd() { return false; }
    virtual bool readyRewardedInterstitialAd() { return false; }
    virtual void loadRewardedInterstitialAd() {}

    // Calls the banner-click / reward callback when one is set.
    void clickOnBanner();
    void giveRewards();

    int bannerState = BannerNotLoaded;
    Callback bannerClickCallback = nullptr;
    Callback rewardCallback = nullptr;
};
