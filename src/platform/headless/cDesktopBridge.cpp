#include "cDesktopBridge.h"

bool cDesktopBridge::callStaticVoid(const std::string& className, const std::string& method,
                                    const std::string& signature, const std::vector<std::string>& args) {
    if (out_ && (method == "OpenAppStore" || method == "ShareIt" || method == "RateIt")) {
        std::fprintf(out_, "[%s] %s", className.c_str(), method.c_str());
        for (const std::string& a : args) std::fprintf(out_, " %s", a.c_str());
        std::fprintf(out_, "\n");
    }
    return true;
}

bool cDesktopBridge::callStaticBool(const std::string& className, const std::string& method,
                                    const std::string& signature, const std::vector<std::string>& args,
                                    bool& result) {
    if (method == "GDRPEnable") {
        result = consent_;
        return true;
    }
    result = false;
    return true;
}
