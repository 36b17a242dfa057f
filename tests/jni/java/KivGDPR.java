import org.eggcore.test.CallLog;

// Consent bridge: the answer to GDRPEnable is set by the test.
public final class KivGDPR {
    public static boolean enabled = false;

    private KivGDPR() {}

    public static boolean GDRPEnable() {
        CallLog.add("KivGDPR", "GDRPEnable");
        return enabled;
    }

    public static void ShowAskGDRP() {
        CallLog.add("KivGDPR", "ShowAskGDRP");
    }
}
