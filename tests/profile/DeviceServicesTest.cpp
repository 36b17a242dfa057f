/*
 * Checks how requests meant for the platform reach the Java side. Tests drive cProfile or
 * cKivVibrate and then read what the fixture's recording bridge took down: class, method, JNI
 * signature and arguments. The bridge also plays the other outcomes, refusing the classes in its
 * missing set and answering boolean calls with boolResult. Recorded calls pile up within a test,
 * so they are cleared before a fresh batch is checked.
 */
#include "ProfileFixture.h"
#include "services/cKivVibrate.h"

namespace {

using DeviceServices = ProfileFixture;

TEST_F(DeviceServices, AnalyticsReachTheBridgeOnlyWhileTheGateIsOpen) {
    cProfile& p = openProfile();
    p.SendStatistic("screenview", "cd=MainMenu");
    p.StartLevel();
    EXPECT_TRUE(bridge.calls.empty()) << "events raised before the gate opens are lost";

    // Opening the gate does not bring back what was raised earlier: after the next event the list
    // holds exactly one call, so closed-gate events are not queued.
    p.analyticsEnabled = true;
    p.SendStatistic("kivAds_game_2", "2");
    ASSERT_EQ(bridge.calls.size(), 1u);
    const RecordedCall& c = bridge.calls[0];
    EXPECT_EQ(c.className, "KivFireBase");
    EXPECT_EQ(c.method, "send_event");
    EXPECT_EQ(c.signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(c.args, (std::vector<std::string>{"kivAds_game_2", "2"}));

    // A missing analytics bridge is a no-op.
    bridge.missing.insert("KivFireBase");
    // The count stays at 1 because the recording bridge returns false, before recording, for a
    // class in its missing set.
    p.SendStatistic("kivStart", "0");
    EXPECT_EQ(bridge.calls.size(), 1u);
}

TEST_F(DeviceServices, LevelKeys) {
    // World 1 gives the bare level number; worlds 2 and 12 put the world and an underscore in
    // front, without padding.
    EXPECT_EQ(cProfile::levelKey(1, 7), "7");
    EXPECT_EQ(cProfile::levelKey(2, 7), "2_7");
    EXPECT_EQ(cProfile::levelKey(12, 10), "12_10");
}

TEST_F(DeviceServices, DeviceServicesCallTheJavaSide) {
    const std::string activity = cKivVibrate::kMainActivityClass;
    // Lambdas without captures convert to plain function pointers, so each row can pair one call
    // with the exact record it should leave.
    const struct {
        void (*call)();
        RecordedCall expected;
    } cases[] = {
        {[] { cKivVibrate::kiv_open_url("market://details?id=x"); },
         {activity, "OpenAppStore", "(Ljava/lang/String;)V", {"market://details?id=x"}}},
        {[] { cKivVibrate::kiv_share_it("Hi, I passed level 3 in 01:05 try to catch up with me. "); },
         {activity, "ShareIt", "(Ljava/lang/String;)V", {"Hi, I passed level 3 in 01:05 try to catch up with me. "}}},
        {[] { cKivVibrate::kiv_rate_it(); }, {activity, "RateIt", "()V", {}}},
        {[] { cKivVibrate::InitAds(); }, {activity, "InitializeAds", "()V", {}}},
        {[] { cKivVibrate::GDRPShowAsk(); }, {"KivGDPR", "ShowAskGDRP", "()V", {}}},
        {[] { cKivVibrate::GDRPEnable(); }, {"KivGDPR", "GDRPEnable", "()Z", {}}},
    };
    for (const auto& c : cases) {
        // Without this, calls[0] would stay the first row's record and the size check would count
        // earlier rows.
        bridge.calls.clear();
        c.call();
        ASSERT_EQ(bridge.calls.size(), 1u) << c.expected.method;
        EXPECT_EQ(bridge.calls[0].className, c.expected.className);
        EXPECT_EQ(bridge.calls[0].method, c.expected.method);
        EXPECT_EQ(bridge.calls[0].signature, c.expected.signature);
        EXPECT_EQ(bridge.calls[0].args, c.expected.args) << c.expected.method;
    }
}

TEST_F(DeviceServices, ConsentAnswerAndMissingClassesReadAsNo) {
    bridge.boolResult = true;
    EXPECT_TRUE(cKivVibrate::GDRPEnable());
    bridge.boolResult = false;
    EXPECT_FALSE(cKivVibrate::GDRPEnable());
    bridge.boolResult = true;
    bridge.calls.clear();
    // boolResult is still true, so the false below can only come from the refused class.
    bridge.missing = {"KivGDPR", cKivVibrate::kMainActivityClass};
    EXPECT_FALSE(cKivVibrate::GDRPEnable());
    cKivVibrate::GDRPShowAsk();
    cKivVibrate::kiv_rate_it();
    EXPECT_TRUE(bridge.calls.empty());

    // With no bridge installed at all, nothing happens either.
    cPlatformBridge::install(nullptr);
    EXPECT_FALSE(cKivVibrate::GDRPEnable());
    cKivVibrate::kiv_open_url("x");
}

TEST_F(DeviceServices, PlatformNoOpsCallNothing) {
    cKivVibrate::ask_tracking();
    EXPECT_FALSE(cKivVibrate::initFireBase());
    cKivVibrate::kiv_vibrate_ios(2);
    EXPECT_FALSE(cKivVibrate::canVibrate());
    cKivVibrate::SendStatistic("kivStart", "0");
    EXPECT_TRUE(bridge.calls.empty());
}

}  // namespace
