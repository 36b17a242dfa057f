#include "platform/jni/cJniBridgeHolder.h"

#include <utility>

cJniBridgeHolder& cJniBridgeHolder::instance() {
    // Never destroyed: threads of the JVM may still call through it while the process exits.
    static cJniBridgeHolder* holder = new cJniBridgeHolder();
    return *holder;
}

void cJniBridgeHolder::set(std::shared_ptr<cJniBridge> bridge) {
    std::shared_ptr<cJniBridge> old;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        old = std::exchange(bridge_, std::move(bridge));
    }
    // `old` is released here, outside the lock: its last user frees it.
}

std::shared_ptr<cJniBridge> cJniBridgeHolder::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bridge_;
}

bool cJniBridgeHolder::callStaticVoid(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<std::string>& args) {
    const std::shared_ptr<cJniBridge> bridge = current();
    return bridge && bridge->callStaticVoid(className, method, signature, args);
}

bool cJniBridgeHolder::callStaticBool(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<std::string>& args,
                                      bool& result) {
    const std::shared_ptr<cJniBridge> bridge = current();
    return bridge && bridge->callStaticBool(className, method, signature, args, result);
}
