import org.eggcore.test.CallLog;

// Ads bridge: every static call is logged; readiness and show answers are set by the test.
// The provider's callbacks are native; fire() lets the test raise them from the Java side.
public final class KivAds {
    public static boolean interstitialShown = false;
    public static boolean interstitialReady = false;
    public static boolean rewardedShown = false;
    public static boolean rewardedReady = false;
    public static boolean rewardedInterstitialShown = false;
    public static boolean rewardedInterstitialReady = false;
    // A provider that rewards at once, from inside the show call.
    public static boolean rewardWhileShowing = false;

    private KivAds() {}

    private static void log(String method) {
        CallLog.add("KivAds", method);
    }

    public static void ShowBannerAd() { log("ShowBannerAd"); }
    public static void hideBannerAd() { log("hideBannerAd"); }
    public static void LoadBannerAd() { log("LoadBannerAd"); }

    public static boolean showInterstitial() { log("showInterstitial"); return interstitialShown; }
    public static boolean readyInterstitialAd() { log("readyInterstitialAd"); return interstitialReady; }
    public static void preLoadInterstitialAd() { log("preLoadInterstitialAd"); }

    public static boolean showRewardedAd() {
        log("showRewardedAd");
        if (rewardWhileShowing) giveRewards();
        return rewardedShown;
    }
    public static boolean readyRewardedAd() { log("readyRewardedAd"); return rewardedReady; }
    public static void loadRewardedAd() { log("loadRewardedAd"); }

    public static boolean showRewardedInterstitialAd() {
        log("showRewardedInterstitialAd");
        return rewardedInterstitialShown;
    }
    public static boolean readyRewardedInterstitialAd() {
        log("readyRewardedInterstitialAd");
        return rewardedInterstitialReady;
    }
    public static void preLoadRewardedInterstitialAd() { log("preLoadRewardedInterstitialAd"); }

    public static native void BannerLoadedCompleate();
    public static native void BannerLoadedFails();
    public static native void ClickOnBanner();
    public static native void giveRewards();

    // Raises one callback as the provider would; false when it has no native side.
    public static boolean fire(String name) {
        try {
            switch (name) {
                case "BannerLoadedCompleate": BannerLoadedCompleate(); return true;
                case "BannerLoadedFails": BannerLoadedFails(); return true;
                case "ClickOnBanner": ClickOnBanner(); return true;
                case "giveRewards": giveRewards(); return true;
                default: return false;
            }
        } catch (UnsatisfiedLinkError e) {
            return false;
        }
    }

    // The same from a thread of the Java side's own, as ad networks do.
    public static boolean fireOnThread(String name) throws InterruptedException {
        boolean[] fired = new boolean[1];
        Thread t = new Thread(() -> fired[0] = fire(name), "ads-callback");
        t.start();
        t.join();
        return fired[0];
    }

    // Many threads of the Java side raising callbacks at once; the number that reached the
    // native side.
    public static int fireFromThreads(String name, int threads, int each) throws InterruptedException {
        Thread[] all = new Thread[threads];
        int[] fired = new int[threads];
        for (int i = 0; i < threads; ++i) {
            final int k = i;
            all[i] = new Thread(() -> {
                for (int n = 0; n < each; ++n)
                    if (fire(name)) ++fired[k];
            }, "ads-callback-" + i);
            all[i].start();
        }
        int total = 0;
        for (int i = 0; i < threads; ++i) {
            all[i].join();
            total += fired[i];
        }
        return total;
    }
}
