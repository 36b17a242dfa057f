#pragma once
// The receiving end of the ad provider's native callbacks (KivAds on the Java side).
//
// The Java side may call back from any of its threads, while the game's state belongs to the
// game's thread. So a callback is first posted (any thread, locked queue) and later delivered
// on the game's thread by dispatchPending(), in the order the callbacks came, to the one
// installed target. The ad provider implements this interface and installs itself.
class cAdsCallbacks {
public:
    enum eCallback {
        kBannerLoadedCompleate,
        kBannerLoadedFails,
        kClickOnBanner,
        kGiveRewards,
    };

    virtual ~cAdsCallbacks();

    virtual void BannerLoadedCompleate() = 0;
    virtual void BannerLoadedFails() = 0;
    virtual void ClickOnBanner() = 0;
    virtual void giveRewards() = 0;

    // The one target of the callbacks (not owned); null removes it. A target that is
    // destroyed while installed removes itself.
    static void install(cAdsCallbacks* target);
    static cAdsCallbacks* get();

    // Any thread: queues one callback for the game's thread.
    static void post(eCallback which);
    // Game thread: delivers every queued callback, oldest first, to the installed target
    // (dropped when there is none). Callbacks posted while delivering wait for the next call.
    // Returns the number of callbacks taken from the queue.
    static int dispatchPending();
    // Drops every queued callback.
    static void clearPending();
};
