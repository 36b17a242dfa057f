import java.lang.ref.WeakReference;
import org.eggcore.test.CallLog;

// Methods the bridge must refuse or survive: throwing, not static, other parameter types.
public final class BridgeProbe {
    public static boolean answer = false;

    private BridgeProbe() {}

    public static void fail(String why) {
        CallLog.add("BridgeProbe", "fail", why);
        throw new IllegalStateException(why);
    }

    public static boolean failBool() {
        CallLog.add("BridgeProbe", "failBool");
        throw new IllegalStateException("no answer");
    }

    // An Error rather than an Exception: what a Java side out of memory or stack throws.
    public static void error(String why) {
        CallLog.add("BridgeProbe", "error", why);
        throw new AssertionError(why);
    }

    public static boolean errorBool() {
        CallLog.add("BridgeProbe", "errorBool");
        throw new StackOverflowError();
    }

    // A method that takes its time, so that other threads act while calls are inside Java.
    public static void slow(String ms) {
        try {
            Thread.sleep(Long.parseLong(ms));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static void three(String a, String b, String c) {
        CallLog.add("BridgeProbe", "three", a, b, c);
    }

    public static void number(int n) {
        CallLog.add("BridgeProbe", "number", Integer.toString(n));
    }

    public static int count() {
        CallLog.add("BridgeProbe", "count");
        return 1;
    }

    public void member() {
        CallLog.add("BridgeProbe", "member");
    }

    private static WeakReference<String> held;

    // Keeps the text weakly only (the log gets a copy of its own).
    public static void hold(String s) {
        CallLog.add("BridgeProbe", "hold", new String(s));
        held = new WeakReference<>(s);
    }

    public static void holdAndFail(String s) {
        CallLog.add("BridgeProbe", "holdAndFail", new String(s));
        held = new WeakReference<>(s);
        throw new IllegalArgumentException("refused");
    }

    // True when the text last held is gone after a full collection.
    public static boolean heldTextCollected() {
        for (int i = 0; i < 3 && held != null && held.get() != null; ++i) System.gc();
        return held != null && held.get() == null;
    }

    // Logs the calling thread's name and whether it is a daemon.
    public static void whoAmI() {
        Thread t = Thread.currentThread();
        CallLog.add("BridgeProbe", "whoAmI", t.getName(), t.isDaemon() ? "daemon" : "user");
    }

    // True when no live thread has the name.
    public static boolean noThreadNamed(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.isAlive() && t.getName().equals(name)) return false;
        return true;
    }

    // Java's own view of a text: its length in UTF-16 units and in code points.
    public static void measure(String s) {
        CallLog.add("BridgeProbe", "measure", s.length() + "/" + s.codePointCount(0, s.length()));
    }
}
