#pragma once
// The platform bridge over JNI: static Java methods looked up by class name ('/'-separated,
// '.' is accepted too), method name and signature, called with String arguments.
//
// Every failure reads as false and leaves no Java exception pending: a missing class or
// method (a wrong signature is a missing method), a signature whose parameters are not all
// java.lang.String or whose parameter count differs from the arguments, a method that throws.
// Text arguments are UTF-8; they reach Java with every code point intact (invalid bytes
// become U+FFFD). Found classes and methods are kept, so repeated calls do no name lookups.
//
// Any thread may call: a thread that is not attached to the JVM is attached (as a daemon)
// and detached again when it ends.
#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/cPlatformBridge.h"

class cJniBridge : public cPlatformBridge {
public:
    // The Java name of the threads the bridge attaches.
    static constexpr const char* kAttachedThreadName = "egg-native";

    explicit cJniBridge(JavaVM* vm);
    ~cJniBridge() override;
    cJniBridge(const cJniBridge&) = delete;
    cJniBridge& operator=(const cJniBridge&) = delete;

    bool callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature, const std::vector<std::string>& args) override;
    bool callStaticBool(const std::string& className, const std::string& method,
                        const std::string& signature, const std::vector<std::string>& args,
                        bool& result) override;

    // Looks the class up now and keeps it. On Android, threads started by native code only
    // see the system classes, so the app's classes are looked up once from a Java thread
    // (the library's load) and kept for the game's thread. False when the class is missing.
    bool preloadClass(const std::string& className);

    // Binds the native callbacks of the ads bridge class (BannerLoadedCompleate,
    // BannerLoadedFails, ClickOnBanner, giveRewards, all "()V", static or not) to
    // cAdsCallbacks::post. Each is bound on its own; true when all of them were bound.
    // Leaves no exception pending.
    static bool registerNatives(JNIEnv* env, const std::string& className);

    // The JNI environment of the calling thread, attaching it when needed; null on failure.
    JNIEnv* env();

    // Modified-UTF-8-free conversions between UTF-8 and Java strings (local reference, null
    // on failure with no exception pending) and back.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toUtf8(JNIEnv* env, jstring s);

    // The number of String parameters of a signature "(Ljava/lang/String;...)R" whose return
    // type is `ret`; -1 when the signature has another form.
    static int stringParamCount(const std::string& signature, char ret);

private:
    enum class eReturn { Void, Bool };
    bool call(const std::string& className, const std::string& method, const std::string& signature,
              const std::vector<std::string>& args, eReturn kind, bool* result);
    jclass findClass(JNIEnv* env, const std::string& className);
    jmethodID findMethod(JNIEnv* env, jclass cls, const std::string& className, const std::string& method,
                         const std::string& signature);

    JavaVM* vm_;
    std::mutex mutex_;
    // Global references of found classes; null for a class that was looked up and missing.
    std::map<std::string, jclass> classes_;
    // class -> method -> signature -> id (null when missing).
    std::map<std::string, std::map<std::string, std::map<std::string, jmethodID>>> methods_;
};
