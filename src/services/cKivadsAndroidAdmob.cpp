#include "cKivadsAndroidAdmob.h"

#include "cPlatformBridge.h"

namespace {
cKivadsAndroidAdmob* g_target = nullptr;
}

cKivadsAndroidAdmob::cKivadsAndroidAdmob() { g_target = this; }

cKivadsAndroidAdmob::~cKivadsAndroidAdmob() {
    if (g_target == this) g_target = nullptr;
}

cKivadsAndroidAdmob* cKivadsAndroidAdmob::registered() { return g_target; }

void cKivadsAndroidAdmob::callVoid(const char* method) {
    cPlatformBridge::get()->callStaticVoid(kAdsClass, method, "()V", {});
}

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

void cKivadsAndroidAdmob::BannerLoadedCompleate() {
    if (g_target) g_target->bannerState = BannerLoaded;
}

void cKivadsAndroidAdmob::BannerLoadedFails() {
    if (g_target) g_target->bannerState = BannerFailed;
}

void cKivadsAndroidAdmob::ClickOnBanner() {
    if (g_target) g_target->clickOnBanner();
}

void cKivadsAndroidAdmob::GiveRewards() {
    if (g_target) g_target->giveRewards();
}
