import org.eggcore.test.CallLog;

// Analytics bridge.
public final class KivFireBase {
    private KivFireBase() {}

    public static void send_event(String name, String value) {
        CallLog.add("KivFireBase", "send_event", name, value);
    }
}
