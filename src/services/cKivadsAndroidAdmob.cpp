/*
 * Forwards every ad operation to a static method of the Java ads class. Results of loading come
 * back later through the callback queue and end up in bannerState or in the callbacks of the
 * provider base.
 */
#include "services/cKivadsAndroidAdmob.h"

#include "core/cPlatformBridge.h"

cKivadsAndroidAdmob::cKivadsAndroidAdmob() { cAdsCallbacks::install(this); }

cKivadsAndroidAdmob::~cKivadsAndroidAdmob() = default;  // the callback base uninstalls it

void cKivadsAndroidAdmob::callVoid(const char* method) {
    cPlatformBridge::get()->callStaticVoid(kAdsClass, method, "()V", {});
}

// A call that could not be made reads as false, so callers see the ad as not ready or not shown.
bool cKivadsAndroidAdmob::callBool(const char* method) {
    bool result = false;
    if (!cPlatformBridge::get()->callStaticBool(kAdsClass, method, "()Z", {}, result)) return false;
    return result;
}

void cKivadsAndroidAdmob::showBanner() { callVoid("ShowBannerAd"); }
void cKivadsAndroidAdmob::hideBanner() { callVoid("hideBannerAd"); }
void cKivadsAndroidAdmob::loadBanner() { callVoid("LoadBannerAd"); }
bool cKivadsAndroidAdmob::showInterstitialAd() { return callBool("showInterstitial"); }
bool cKivadsAndroidAdmob::readyInterstitialAd() { return callBool("readyInterstitialAd"); }
void cKivadsAndroidAdmob::loadInterstitialAd() { callVoid("preLoadInterstitialAd"); }
bool cKivadsAndroidAdmob::showRewardsDontStopAd() { return callBool("showRewardedAd"); }
bool cKivadsAndroidAdmob::readyRewardsDontStopAd() { return callBool("readyRewardedAd"); }
void cKivadsAndroidAdmob::loadRewardsDontStopAd() { callVoid("loadRewardedAd"); }
bool cKivadsAndroidAdmob::showRewardedInterstitialAd() { return callBool("showRewardedInterstitialAd"); }
bool cKivadsAndroidAdmob::readyRewardedInterstitialAd() { return callBool("readyRewardedInterstitialAd"); }
void cKivadsAndroidAdmob::loadRewardedInterstitialAd() { callVoid("preLoadRewardedInterstitialAd"); }

// cAdsControl::updateBanner reads this state right after the queue is dispatched, so a pending
// banner is shown in the same frame.
void cKivadsAndroidAdmob::BannerLoadedCompleate() { bannerState = BannerLoaded; }
void cKivadsAndroidAdmob::BannerLoadedFails() { bannerState = BannerFailed; }
void cKivadsAndroidAdmob::ClickOnBanner() { clickOnBanner(); }
// The qualifier is essential: an unqualified call would pick this override and recurse without
// end.
void cKivadsAndroidAdmob::giveRewards() { cKivads::giveRewards(); }
