/*
 * Maps each device service to one static Java call, identified by class, method name and JNI
 * signature. The services without a Java counterpart here are empty or return false.
 */
#include "services/cKivVibrate.h"

#include "core/cPlatformBridge.h"

namespace {
// JNI finds a method by name and signature together, so these must match the Java declarations:
// one String argument, or none, and no result.
const char* const kTextArg = "(Ljava/lang/String;)V";
const char* const kNoArgs = "()V";
}  // namespace

void cKivVibrate::kiv_open_url(const std::string& url) {
    cPlatformBridge::get()->callStaticVoid(kMainActivityClass, "OpenAppStore", kTextArg, {url});
}

void cKivVibrate::kiv_share_it(const std::string& text) {
    cPlatformBridge::get()->callStaticVoid(kMainActivityClass, "ShareIt", kTextArg, {text});
}

void cKivVibrate::kiv_rate_it() {
    cPlatformBridge::get()->callStaticVoid(kMainActivityClass, "RateIt", kNoArgs, {});
}

void cKivVibrate::InitAds() {
    cPlatformBridge::get()->callStaticVoid(kMainActivityClass, "InitializeAds", kNoArgs, {});
}

bool cKivVibrate::GDRPEnable() {
    bool enabled = false;
    // The return value tells whether the call was made; the answer itself arrives in enabled.
    if (!cPlatformBridge::get()->callStaticBool(kConsentClass, "GDRPEnable", "()Z", {}, enabled))
        return false;
    return enabled;
}

void cKivVibrate::GDRPShowAsk() {
    cPlatformBridge::get()->callStaticVoid(kConsentClass, "ShowAskGDRP", kNoArgs, {});
}

void cKivVibrate::ask_tracking() {}

bool cKivVibrate::initFireBase() { return false; }

void cKivVibrate::kiv_vibrate_ios(int) {}

bool cKivVibrate::canVibrate() { return false; }

void cKivVibrate::SendStatistic(const std::string&, const std::string&) {}
