#include "cPlatformBridge.h"

#include <atomic>

namespace {

// Used until a platform installs its bridge: every class is missing.
class cNoBridge : public cPlatformBridge {
public:
    bool callStaticVoid(const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&) override {
        return false;
    }
    bool callStaticBool(const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&, bool&) override {
        return false;
    }
};

cNoBridge g_noBridge;
// Atomic: the Java side's threads may read it while the library's load installs another.
std::atomic<cPlatformBridge*> g_bridge{&g_noBridge};

}  // namespace

cPlatformBridge* cPlatformBridge::get() { return g_bridge.load(); }

void cPlatformBridge::install(cPlatformBridge* bridge) { g_bridge.store(bridge ? bridge : &g_noBridge); }
