#pragma once
// The one door to the platform's Java side: static methods looked up by class, name and
// signature, called with text arguments. A missing class or method makes the call a no-op
// that reports false.
#include <string>
#include <vector>

class cPlatformBridge {
public:
    virtual ~cPlatformBridge() = default;
    // A static void method; false when the class or the method is missing.
    virtual bool callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const std::vector<std::string>& args) = 0;
    // A static boolean method; false when the class or method is missing (result untouched).
    virtual bool callStaticBool(const std::string& className, const std::string& method,
                                const std::string& signature, const std::vector<std::string>& args,
                                bool& result) = 0;

    // The installed bridge (never null: a bridge that finds nothing until one is installed).
    static cPlatformBridge* get();
    // Installs the platform's bridge (not owned); null restores the empty one.
    static void install(cPlatformBridge* bridge);

    // Analytics events of the services: they go through the sender the profile installs (its
    // consent gate, then the analytics class of the Java side); without one they are dropped.
    using EventSender = void (*)(const std::string& name, const std::string& value);
    static void setEventSender(EventSender sender);
    static void sendEvent(const std::string& name, const std::string& value);
};
