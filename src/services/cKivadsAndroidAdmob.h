#pragma once
// The provider of the Android app: every operation is one static call of the Java bridge
// class KivAds; the bridge's native callbacks reach the one registered instance.
#include "cKivads.h"

class cKivadsAndroidAdmob : public cKivads {
public:
    static constexpr const char* kAdsClass = "KivAds";

    // Registers the new instance as the target of the native callbacks.
    cKivadsAndroidAdmob();
    ~cKivadsAndroidAdmob() override;

    void showBanner() override;
    void hideBanner() override;
    void loadBanner() override;
    bool showInterstitialAd() override;
    bool readyInterstitialAd() override;
    void loadInterstitialAd() override;
    bool showRewardsDontStopAd() override;
    bool readyRewardsDontStopAd() override;
    void loadRewardsDontStopAd() override;
    bool showRewardedInterstitialAd() override;
    bool readyRewardedInterstitialAd() override;
    void loadRewardedInterstitialAd() override;

    // The native callbacks of KivAds (no-ops while no provider is registered).
    static void BannerLoadedCompleate();
    static void BannerLoadedFails();
    static void ClickOnBanner();
    static void GiveRewards();
    static cKivadsAndroidAdmob* registered();

private:
    static void callVoid(const char* method);
    static bool callBool(const char* method);
};
