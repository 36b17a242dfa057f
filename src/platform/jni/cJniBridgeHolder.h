#pragma once
// The platform bridge the game sees while the library is loaded: it forwards each call to the
// current JNI bridge, which it shares with the call for the call's length. So when the Java
// side unloads (or loads again) the library while another thread is inside a call, the old
// bridge lives on until that call returns, and is freed by whichever side lets go last.
// The holder itself is never freed (a static of the library), so a thread that read it as the
// installed bridge just before the unload still calls into valid memory and gets false.
#include <memory>
#include <mutex>

#include "platform/jni/cJniBridge.h"
#include "core/cPlatformBridge.h"

class cJniBridgeHolder : public cPlatformBridge {
public:
    static cJniBridgeHolder& instance();

    // The bridge calls go to; null makes every call a no-op that reports false.
    void set(std::shared_ptr<cJniBridge> bridge);
    std::shared_ptr<cJniBridge> current() const;

    bool callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature, const std::vector<std::string>& args) override;
    bool callStaticBool(const std::string& className, const std::string& method,
                        const std::string& signature, const std::vector<std::string>& args,
                        bool& result) override;

private:
    cJniBridgeHolder() = default;
    mutable std::mutex mutex_;
    std::shared_ptr<cJniBridge> bridge_;
};
