#pragma once
// The provider of the Android app: every operation is one static call of the Java bridge
// class KivAds; the bridge's native callbacks reach the one registered instance.
#include "services/cAdsCallbacks.h"
#include "services/cKivads.h"

class cKivadsAndroidAdmob : public cKivads, public cAdsCallbacks {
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

    // The native callbacks of KivAds, delivered on the game's thread.
    void BannerLoadedCompleate() override;
    void BannerLoadedFails() override;
    void ClickOnBanner() override;
    void giveRewards() override;

private:
    static void callVoid(const char* method);
    static bool callBool(const char* method);
};
