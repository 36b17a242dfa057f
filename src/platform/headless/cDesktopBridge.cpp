/*
 * Answers the game's calls to platform classes on a desktop, with optional simulated ads. A call
 * is routed by class name: the ads class goes to adsCall(), other classes get a simple answer and,
 * for a few methods, a printed line. The simulated ads run on timers that advance() counts down,
 * while adsCall() acts on them and reads their state. Rewards and banner loads go back to the game
 * as posted callbacks.
 */
#include "platform/headless/cDesktopBridge.h"

#include "services/cAdsCallbacks.h"
#include "services/cKivadsAndroidAdmob.h"

// A negative untilReady means no load is pending. True comes back once, in the step that reaches
// zero; the timer is then set to -1 so the next step does not report it again.
bool cDesktopBridge::SimAd::tick(float dt) {
    if (untilReady < 0.f) return false;
    untilReady -= dt;
    if (untilReady > 0.f) return false;
    untilReady = -1.f;
    ready = true;
    return true;
}

void cDesktopBridge::advance(float dt) {
    if (!adsSim_) return;
    if (banner_.tick(dt)) cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedCompleate);
    interstitial_.tick(dt);
    video_.tick(dt);
    rewardedInterstitial_.tick(dt);
    if (rewardIn_ >= 0.f) {
        rewardIn_ -= dt;
        if (rewardIn_ <= 0.f) {
            rewardIn_ = -1.f;
            cAdsCallbacks::post(cAdsCallbacks::kGiveRewards);
        }
    }
}

// The return value says whether the method is known; result carries the answer, and stays false
// for methods that have none.
bool cDesktopBridge::adsCall(const std::string& method, bool& result) {
    result = false;
    if (method == "LoadBannerAd") banner_.load();
    else if (method == "ShowBannerAd" || method == "hideBannerAd") {
    } else if (method == "preLoadInterstitialAd") interstitial_.load();
    else if (method == "readyInterstitialAd") result = interstitial_.ready;
    else if (method == "showInterstitial") result = interstitial_.take();
    else if (method == "loadRewardedAd") video_.load();
    else if (method == "readyRewardedAd") result = video_.ready;
    else if (method == "showRewardedAd") {
        result = video_.take();
        // Two seconds of advance() pass before kGiveRewards is posted; a show that take() refused
        // starts no countdown.
        if (result) rewardIn_ = 2.f;
    } else if (method == "preLoadRewardedInterstitialAd") rewardedInterstitial_.load();
    else if (method == "readyRewardedInterstitialAd") result = rewardedInterstitial_.ready;
    else if (method == "showRewardedInterstitialAd") result = rewardedInterstitial_.take();
    else
        return false;  // not a method of the ads class
    return true;
}

bool cDesktopBridge::callStaticVoid(const std::string& className, const std::string& method,
                                    const std::string& signature, const std::vector<std::string>& args) {
    if (className == cKivadsAndroidAdmob::kAdsClass) {
        bool unused;
        return adsSim_ && adsCall(method, unused);
    }
    if (out_ && (method == "OpenAppStore" || method == "ShareIt" || method == "RateIt")) {
        std::fprintf(out_, "[%s] %s", className.c_str(), method.c_str());
        for (const std::string& a : args) std::fprintf(out_, " %s", a.c_str());
        std::fprintf(out_, "\n");
    }
    return true;
}

bool cDesktopBridge::callStaticBool(const std::string& className, const std::string& method,
                                    const std::string& signature, const std::vector<std::string>& args,
                                    bool& result) {
    if (className == cKivadsAndroidAdmob::kAdsClass) {
        bool answer = false;
        // With ads off, or for an unknown method, result is left as the caller set it.
        if (!adsSim_ || !adsCall(method, answer)) return false;
        result = answer;
        return true;
    }
    if (method == "GDRPEnable") {
        result = consent_;
        return true;
    }
    result = false;
    return true;
}
