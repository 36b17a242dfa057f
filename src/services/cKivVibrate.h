#pragma once
// Device services on the platform's Java side: store page, sharing, rating, ad start-up and
// the consent bridge. Stateless; every call goes through cPlatformBridge and does nothing when
// the Java class or method is missing.
#include <string>

class cKivVibrate {
public:
    // The application's main activity class on the Java side.
    static constexpr const char* kMainActivityClass = "org/eggcore/app/EggActivity";
    // The consent bridge class.
    static constexpr const char* kConsentClass = "KivGDPR";

    static void kiv_open_url(const std::string& url);
    static void kiv_share_it(const std::string& text);
    static void kiv_rate_it();
    static void InitAds();
    // True when ads may be used; false also when the bridge is missing.
    static bool GDRPEnable();
    static void GDRPShowAsk();

    // Nothing to do on this platform; kept for the start-up sequence.
    static void ask_tracking();
    static bool initFireBase();
    static void kiv_vibrate_ios(int style);
    static bool canVibrate();
    static void SendStatistic(const std::string& name, const std::string& value);
};
