#pragma once
// The receiving end of the ad provider's native callbacks (KivAds on the Java side).
//
// The Java side may call back from any of its threads, while the game's state belongs to the
// game's thread. So a callback is first posted (any thread, locked queue) and later delivered
// on the game's thread by dispatchPending(), in the order the callbacks came, to the one
// installed target. The ad provider implements this interface and installs itself.
//
// Callbacks belong to the target that was installed when they came: when the target changes
// (a game ends, the next one starts its own provider) whatever is still queued is dropped,
// so a reward meant for a game that has gone never reaches the next one. The queue holds at
// most kMaxPending callbacks; a Java side that calls back without pause loses the newest
// ones instead of growing the native heap without end.
class cAdsCallbacks {
public:
    // Far more than a provider raises between two frames (a handful at most).
    static constexpr int kMaxPending = 4096;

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
    // destroyed while installed removes itself. A change of target drops what is queued.
    static void install(cAdsCallbacks* target);
    static cAdsCallbacks* get();

    // Any thread: queues one callback for the game's thread. False (and the callback dropped)
    // when kMaxPending callbacks are queued already.
    static bool post(eCallback which);
    // Game thread: delivers every queued callback, oldest first, to the installed target
    // (dropped when there is none). Callbacks posted while delivering wait for the next call;
    // when a callback changes the target, the rest of the batch is dropped.
    // Returns the number of callbacks taken from the queue.
    static int dispatchPending();
    // Drops every queued callback.
    static void clearPending();
    // Callbacks refused by post() because the queue was full, since the start.
    static long droppedForFullQueue();
};
