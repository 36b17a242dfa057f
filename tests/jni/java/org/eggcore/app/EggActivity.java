package org.eggcore.app;

import org.eggcore.test.CallLog;

// The main activity's static services: store page, sharing, rating, ads start-up.
public final class EggActivity {
    private static final String NAME = "org/eggcore/app/EggActivity";

    private EggActivity() {}

    public static void OpenAppStore(String url) {
        CallLog.add(NAME, "OpenAppStore", url);
    }

    public static void ShareIt(String text) {
        CallLog.add(NAME, "ShareIt", text);
    }

    public static void RateIt() {
        CallLog.add(NAME, "RateIt");
    }

    public static void InitializeAds() {
        CallLog.add(NAME, "InitializeAds");
    }
}
