#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/headless/cDesktopBridge.h"
#include "platform/headless/cRecordingBridge.h"

namespace {

std::string readAll(std::FILE* f) {
    // The stream stands at its end after the writes. Going back is also what C requires between
    // writing and reading on one stream.
    std::rewind(f);
    std::string s;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

}  // namespace

TEST(RecordingBridge, WritesEventsAndCallsAsJsonLines) {
    std::FILE* f = std::tmpfile();
    cDesktopBridge desktop(false, nullptr);
    cRecordingBridge rec(&desktop, f);
    // The number is kept and stamped on the records that follow, until the next setFrame().
    rec.setFrame(121);
    // This call is recorded as an "event" with name and value; the others below become a "call"
    // with class, method and arguments.
    EXPECT_TRUE(rec.callStaticVoid("KivFireBase", "send_event", "(Ljava/lang/String;Ljava/lang/String;)V",
                                   {"kivAppRun", "0"}));
    rec.setFrame(130);
    // Starts as the opposite of the expected answer, so the check fails if the bridge leaves it
    // untouched.
    bool consent = true;
    EXPECT_TRUE(rec.callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, consent));
    EXPECT_FALSE(consent);  // the desktop answer passes through
    // Quotes and line breaks have to be escaped, or one call would spread over two lines of the
    // log.
    rec.callStaticVoid("KivAds", "share", "(Ljava/lang/String;)V", {"say \"hi\"\n"});
    EXPECT_EQ(readAll(f),
              "{\"frame\":121,\"type\":\"event\",\"name\":\"kivAppRun\",\"value\":\"0\"}\n"
              "{\"frame\":130,\"type\":\"call\",\"class\":\"KivGDPR\",\"method\":\"GDRPEnable\",\"args\":[]}\n"
              "{\"frame\":130,\"type\":\"call\",\"class\":\"KivAds\",\"method\":\"share\",\"args\":[\"say "
              "\\\"hi\\\"\\n\"]}\n");
    std::fclose(f);
}

TEST(DesktopBridge, PrintsStoreShareAndRate) {
    std::FILE* f = std::tmpfile();
    cDesktopBridge desktop(true, f);
    desktop.callStaticVoid("Main", "OpenAppStore", "(Ljava/lang/String;)V", {"market://x"});
    // Answered without any output, which is why the text below holds one line.
    desktop.callStaticVoid("Main", "InitializeAds", "()V", {});
    bool consent = false;
    desktop.callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, consent);
    EXPECT_TRUE(consent);
    EXPECT_EQ(readAll(f), "[Main] OpenAppStore market://x\n");
    std::fclose(f);
}

// With the third argument false, calls to KivAds return false, as if the class did not exist. That
// result is separate from the answer in `r`.
TEST(DesktopBridge, AdsOffMeansTheAdsClassIsMissing) {
    cDesktopBridge desktop(true, nullptr, false);
    bool r = true;
    EXPECT_FALSE(desktop.callStaticVoid("KivAds", "LoadBannerAd", "()V", {}));
    EXPECT_FALSE(desktop.callStaticBool("KivAds", "readyRewardedAd", "()Z", {}, r));
}

TEST(DesktopBridge, SimulatedAdsAreReadyOneSecondAfterALoad) {
    cDesktopBridge desktop(true, nullptr, true);
    bool ready = true;
    ASSERT_TRUE(desktop.callStaticVoid("KivAds", "preLoadInterstitialAd", "()V", {}));
    desktop.callStaticBool("KivAds", "readyInterstitialAd", "()Z", {}, ready);
    EXPECT_FALSE(ready);
    // 59 steps of 1/60 s stay just below one second; the step of 1/30 s then takes the total to
    // 61/60.
    for (int i = 0; i < 59; ++i) desktop.advance(1.f / 60.f);
    desktop.callStaticBool("KivAds", "readyInterstitialAd", "()Z", {}, ready);
    EXPECT_FALSE(ready);
    desktop.advance(1.f / 30.f);
    desktop.callStaticBool("KivAds", "readyInterstitialAd", "()Z", {}, ready);
    EXPECT_TRUE(ready);
    bool shown = false;
    desktop.callStaticBool("KivAds", "showInterstitial", "()Z", {}, shown);
    EXPECT_TRUE(shown);
    desktop.callStaticBool("KivAds", "showInterstitial", "()Z", {}, shown);
    EXPECT_FALSE(shown);  // used up
    EXPECT_FALSE(desktop.callStaticVoid("KivAds", "noSuchMethod", "()V", {}));
}
