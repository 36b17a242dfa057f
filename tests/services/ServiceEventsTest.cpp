// The services' analytics events go through the sender the profile installs: the current
// profile's consent gate decides, and without a profile they are dropped.
#include <gtest/gtest.h>

#include "core/cPlatformBridge.h"
#include "profile/cProfile.h"
#include "support/RecordingBridge.h"

namespace {

// The cases here share one recording bridge. It is a member of the fixture, so TearDown uninstalls
// it before the fixture and the bridge are destroyed.
class ServiceEvents : public ::testing::Test {
protected:
    void SetUp() override { cPlatformBridge::install(&bridge); }
    void TearDown() override { cPlatformBridge::install(nullptr); }
    TestBridge bridge;
};

TEST_F(ServiceEvents, TheCurrentProfileGatesThem) {
    struct Case {
        const char* what;
        bool withProfile;
        bool analytics;
        int sent;
    };
    const Case cases[] = {
        {"consent given", true, true, 1},
        {"consent withheld", true, false, 0},
        {"no profile", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the event sent in the first case would still be counted in the two that
        // expect none.
        bridge.calls.clear();
        cProfile* profile = new cProfile();
        profile->analyticsEnabled = c.analytics;
        // The profile is made first and then let go, so this case covers a profile that has ended.
        // Its consent is on, which leaves the missing profile as the reason nothing is sent.
        if (!c.withProfile) {
            profile->release();
            profile = nullptr;
        }
        cPlatformBridge::sendEvent("kivAdsShown", "ok");
        EXPECT_EQ(bridge.countEvent("kivAdsShown"), c.sent);
        if (c.sent) {
            ASSERT_EQ(bridge.events().size(), 1u);
            EXPECT_EQ(bridge.events()[0].second, "ok");
        }
        if (profile) profile->release();
    }
}

}  // namespace
