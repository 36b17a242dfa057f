#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cDesktopBridge.h"
#include "cRecordingBridge.h"

namespace {

std::string readAll(std::FILE* f) {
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
    rec.setFrame(121);
    EXPECT_TRUE(rec.callStaticVoid("KivFireBase", "send_event", "(Ljava/lang/String;Ljava/lang/String;)V",
                                   {"kivAppRun", "0"}));
    rec.setFrame(130);
    bool consent = true;
    EXPECT_TRUE(rec.callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, consent));
    EXPECT_FALSE(consent);  // the desktop answer passes through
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
    desktop.callStaticVoid("Main", "InitializeAds", "()V", {});
    bool consent = false;
    desktop.callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, consent);
    EXPECT_TRUE(consent);
    EXPECT_EQ(readAll(f), "[Main] OpenAppStore market://x\n");
    std::fclose(f);
}
