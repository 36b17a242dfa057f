#include "platform/jni/cJniEntry.h"

#include <memory>

#include "platform/jni/cJniBridge.h"
#include "services/cKivVibrate.h"
#include "services/cKivadsAndroidAdmob.h"

namespace {
std::unique_ptr<cJniBridge> g_bridge;
}

const char* const cJniEntry::kClasses[] = {cKivadsAndroidAdmob::kAdsClass, "KivFireBase",
                                           cKivVibrate::kConsentClass, cKivVibrate::kMainActivityClass};

jint cJniEntry::onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return JNI_ERR;
    onUnload();
    g_bridge = std::make_unique<cJniBridge>(vm);
    for (const char* name : kClasses) g_bridge->preloadClass(name);
    cJniBridge::registerNatives(env, cKivadsAndroidAdmob::kAdsClass);
    cPlatformBridge::install(g_bridge.get());
    return JNI_VERSION_1_6;
}

void cJniEntry::onUnload() {
    if (!g_bridge) return;
    if (cPlatformBridge::get() == g_bridge.get()) cPlatformBridge::install(nullptr);
    g_bridge.reset();
}

cJniBridge* cJniEntry::bridge() { return g_bridge.get(); }

// The library's load by System.loadLibrary on the Java side.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return cJniEntry::onLoad(vm); }

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { cJniEntry::onUnload(); }
