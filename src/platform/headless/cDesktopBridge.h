#pragma once
// The Java side as the desktop sees it: the consent answer comes from the command line,
// store, share and rate requests are printed, every other call succeeds and does nothing.
#include <cstdio>

#include "cPlatformBridge.h"

class cDesktopBridge : public cPlatformBridge {
public:
    explicit cDesktopBridge(bool consent, std::FILE* out = stdout) : consent_(consent), out_(out) {}
    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args) override;
    bool callStaticBool(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args, bool& result) override;

private:
    bool consent_;
    std::FILE* out_;
};
