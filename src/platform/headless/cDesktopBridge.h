#pragma once
// The Java side as the desktop sees it: the consent answer comes from the command line;
// store, share and rate requests are printed; ads are off (the ads class is missing) or
// simulated: a load makes the ad ready one second later, a rewarded video that is shown
// gives its reward two seconds later. Every other call succeeds and does nothing.
#include <cstdio>

#include "core/cPlatformBridge.h"

class cDesktopBridge : public cPlatformBridge {
public:
    explicit cDesktopBridge(bool consent, std::FILE* out = stdout, bool adsSim = false)
        : consent_(consent), adsSim_(adsSim), out_(out) {}
    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args) override;
    bool callStaticBool(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args, bool& result) override;
    // Frame time passes for the simulated ad provider.
    void advance(float dt);

private:
    // A simulated ad: -1 idle, otherwise seconds until it is ready; ready once it reaches 0.
    struct SimAd {
        float untilReady = -1.f;
        bool ready = false;
        void load() {
            if (!ready && untilReady < 0.f) untilReady = 1.f;
        }
        bool take() {
            if (!ready) return false;
            ready = false;
            return true;
        }
        bool tick(float dt);  // true in the frame it becomes ready
    };
    bool adsCall(const std::string& method, bool& result);

    bool consent_;
    bool adsSim_;
    std::FILE* out_;
    SimAd banner_, interstitial_, video_, rewardedInterstitial_;
    float rewardIn_ = -1.f;
};
