import org.eggcore.test.CallLog;

// A class whose static initialisation throws: every method lookup on it fails.
public final class BrokenInit {
    static final int VALUE = Integer.parseInt("not a number");

    private BrokenInit() {}

    public static void run() {
        CallLog.add("BrokenInit", "run", Integer.toString(VALUE));
    }
}
