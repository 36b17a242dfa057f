package org.eggcore.test;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

// Every static call that reaches the Java side: class, method and arguments, in order.
// The native test reads the log as UTF-8 bytes (so that it sees exactly what Java holds):
// fields end with U+001F, calls with U+001E.
public final class CallLog {
    private static final List<String[]> calls = new ArrayList<>();

    private CallLog() {}

    public static synchronized void add(String cls, String method, String... args) {
        String[] call = new String[args.length + 2];
        call[0] = cls;
        call[1] = method;
        System.arraycopy(args, 0, call, 2, args.length);
        calls.add(call);
    }

    public static synchronized byte[] take() {
        StringBuilder out = new StringBuilder();
        for (String[] call : calls) {
            for (String field : call) out.append(field).append('\u001f');
            out.append('\u001e');
        }
        calls.clear();
        return out.toString().getBytes(StandardCharsets.UTF_8);
    }
}
