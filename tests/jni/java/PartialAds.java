import org.eggcore.test.CallLog;

// An ads bridge with only one of the provider's callbacks native (and that one an instance
// method); giveRewards is plain Java.
public final class PartialAds {
    public native void BannerLoadedCompleate();

    public static void giveRewards() {
        CallLog.add("PartialAds", "giveRewards");
    }

    public static boolean fireBanner() {
        try {
            new PartialAds().BannerLoadedCompleate();
            return true;
        } catch (UnsatisfiedLinkError e) {
            return false;
        }
    }
}
