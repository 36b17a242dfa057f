#include "core/cPlatformBridge.h"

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
cPlatformBridge* g_bridge = &g_noBridge;
cPlatformBridge::EventSender g_eventSender = nullptr;

}  // namespace

cPlatformBridge* cPlatformBridge::get() { return g_bridge; }

void cPlatformBridge::install(cPlatformBridge* bridge) { g_bridge = bridge ? bridge : &g_noBridge; }

void cPlatformBridge::setEventSender(EventSender sender) { g_eventSender = sender; }

void cPlatformBridge::sendEvent(const std::string& name, const std::string& value) {
    if (g_eventSender) g_eventSender(name, value);
}
