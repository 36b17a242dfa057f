#include "core/cPlatformBridge.h"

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
// Atomic: the Java side's threads may read them while the library's load installs others.
std::atomic<cPlatformBridge*> g_bridge{&g_noBridge};
std::atomic<cPlatformBridge::EventSender> g_eventSender{nullptr};

}  // namespace

cPlatformBridge* cPlatformBridge::get() { return g_bridge.load(); }

void cPlatformBridge::install(cPlatformBridge* bridge) { g_bridge.store(bridge ? bridge : &g_noBridge); }

void cPlatformBridge::setEventSender(EventSender sender) { g_eventSender.store(sender); }

void cPlatformBridge::sendEvent(const std::string& name, const std::string& value) {
    if (EventSender sender = g_eventSender.load()) sender(name, value);
}
