#pragma once
// Ad pacing: waits for the player's consent, creates the provider, keeps an interstitial and
// a rewarded video preloaded, shows the banner once it has loaded, and offers the show
// operations that the screens call.
#include "core/cSingleton.h"
#include "engine/Layer.h"

class cKivads;

class cAdsControl : public engine::Layer, public cSingleton<cAdsControl> {
public:
    using Callback = void (*)();

    static cAdsControl* create();  // autoreleased
    cAdsControl();
    ~cAdsControl() override;

    // Asks the platform to show the consent question (once, at start-up).
    void runAdsControl();
    void update(float dt) override;

    void showBanner(bool show);
    bool showInterstitialAds();
    void showRewardsDontStop();
    // -1 without a provider, else 1 when loaded and 0 when not.
    int isVideoAdsReady();
    int isInterstitialAdsReady();
    // The provider's reward callback: the caller's reward, then "kivadsGiveRewards".
    static void giveRewards();

    void setRewardCallback(Callback cb) { rewardCallback = cb; }
    cKivads* getProvider() const { return provider; }
    bool isWaitingForConsent() const { return waitingForConsent; }

private:
    void pollConsent(float dt);
    void updateBanner(float dt);
    void updatePreload(float dt, float& timer, bool (cKivads::*ready)(), void (cKivads::*load)());

    bool waitingForConsent = true;
    float consentPollTimer = 0.f;
    cKivads* provider = nullptr;
    Callback rewardCallback = nullptr;
    float reloadInterval = 5.0f;
    bool bannerWanted = true;
    bool bannerShowPending = true;
    float bannerTimer = 5.0f;
    bool interstitialPreloadOn = true;
    float interstitialTimer = 1.0f;
    bool videoPreloadOn = true;
    float videoTimer = 1.0f;
};
