#pragma once
// Passes every call on to another bridge and appends it to an events file as one JSON line:
// analytics events (KivFireBase.send_event) as "event", every other static call as "call".
#include <cstdio>
#include <string>

#include "core/cPlatformBridge.h"

class cRecordingBridge : public cPlatformBridge {
public:
    // `inner` may be null (every class then counts as present and does nothing).
    cRecordingBridge(cPlatformBridge* inner, std::FILE* out) : inner_(inner), out_(out) {}
    void setFrame(long frame) { frame_ = frame; }
    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args) override;
    bool callStaticBool(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args, bool& result) override;

private:
    void write(const std::string& className, const std::string& method, const std::vector<std::string>& args);
    cPlatformBridge* inner_;
    std::FILE* out_;
    long frame_ = 0;
};
