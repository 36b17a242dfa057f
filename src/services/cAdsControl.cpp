/*
 * Paces ads frame by frame. Each update first delivers the queued native callbacks, then either
 * polls for consent or, once a provider exists, runs the banner and preload timers. The provider
 * is created only after consent, so until then the show operations do nothing and the ready
 * queries return -1. A reward travels from the provider's plain function pointer to the static
 * giveRewards, which finds the instance through the singleton pointer.
 */
#include "services/cAdsControl.h"

#include "services/cAdsCallbacks.h"
#include "services/cKivVibrate.h"
#include "services/cKivadsAndroidAdmob.h"
#include "core/cPlatformBridge.h"

namespace {

void sendEvent(const char* name) {
    cPlatformBridge::sendEvent(name, "ok");
}

}  // namespace

cAdsControl* cAdsControl::create() {
    auto* c = new cAdsControl();
    c->autorelease();
    return c;
}

cAdsControl::cAdsControl() { scheduleUpdate(); }

cAdsControl::~cAdsControl() = default;

void cAdsControl::runAdsControl() { cKivVibrate::GDRPShowAsk(); }

void cAdsControl::update(float dt) {
    // Callbacks of the ad system that arrived since the last frame, on the game's thread.
    cAdsCallbacks::dispatchPending();
    // The return also covers the frame in which the provider is created, so the ad timers start
    // counting one frame later.
    if (waitingForConsent) {
        pollConsent(dt);
        return;
    }
    if (!provider) return;
    if (bannerWanted) updateBanner(dt);
    if (interstitialPreloadOn)
        updatePreload(dt, interstitialTimer, &cKivads::readyInterstitialAd, &cKivads::loadInterstitialAd);
    if (videoPreloadOn)
        updatePreload(dt, videoTimer, &cKivads::readyRewardsDontStopAd, &cKivads::loadRewardsDontStopAd);
}

// Time accumulates until it passes 3 seconds, then restarts from zero, so a missing consent is
// asked about again about every 3 seconds.
void cAdsControl::pollConsent(float dt) {
    consentPollTimer += dt;
    if (consentPollTimer <= 3.0f) return;
    consentPollTimer = 0.f;
    if (!cKivVibrate::GDRPEnable()) return;
    waitingForConsent = false;
    cKivVibrate::InitAds();
    provider = new cKivadsAndroidAdmob();
    provider->autorelease();
    addChild(provider);
    provider->rewardCallback = &cAdsControl::giveRewards;
}

// The timer keeps falling while a banner is loaded. If the state later changes to failed, the
// timer is already below zero and a reload starts at once; further tries follow every 5 seconds.
void cAdsControl::updateBanner(float dt) {
    bannerTimer -= dt;
    if (bannerTimer < 0.f && provider->bannerState != cKivads::BannerLoaded) {
        bannerTimer = reloadInterval;
        provider->loadBanner();
    }
    if (bannerShowPending && provider->bannerState == cKivads::BannerLoaded) {
        // Cleared first, because showBanner(true) sets it again when the banner is not loaded.
        bannerShowPending = false;
        showBanner(true);
    }
}

// The timer restarts whether or not a load was needed: the first check comes after 1 second, later
// ones every 5.
void cAdsControl::updatePreload(float dt, float& timer, bool (cKivads::*ready)(), void (cKivads::*load)()) {
    timer -= dt;
    if (timer >= 0.f) return;
    if (!(provider->*ready)()) (provider->*load)();
    timer = reloadInterval;
}

void cAdsControl::showBanner(bool show) {
    if (!provider) return;
    if (show) {
        if (provider->bannerState != cKivads::BannerLoaded) bannerShowPending = true;
        provider->showBanner();
        sendEvent("kivadsShowBanner");
    } else {
        // Without this, a banner that finishes loading after the hide would appear anyway.
        bannerShowPending = false;
        provider->hideBanner();
    }
}

bool cAdsControl::showInterstitialAds() {
    if (!provider) return false;
    if (!provider->showInterstitialAd()) return false;
    sendEvent("kivadsShowInterstition");
    return true;
}

void cAdsControl::showRewardsDontStop() {
    if (!provider) return;
    if (provider->showRewardsDontStopAd()) sendEvent("kivadsShowVideoRewards");
}

int cAdsControl::isVideoAdsReady() {
    if (!provider) return -1;
    return provider->readyRewardsDontStopAd() ? 1 : 0;
}

int cAdsControl::isInterstitialAdsReady() {
    if (!provider) return -1;
    return provider->readyInterstitialAd() ? 1 : 0;
}

void cAdsControl::giveRewards() {
    cAdsControl* self = m_this;
    if (!self) return;
    if (self->rewardCallback) self->rewardCallback();
    sendEvent("kivadsGiveRewards");
}
