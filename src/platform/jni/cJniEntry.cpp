/*
 * Brings the JNI side up and takes it down, both under one mutex. Loading builds a new bridge,
 * looks up the service classes, binds the native methods and only then publishes the bridge
 * through the holder. Platform calls go to the holder, not to the bridge itself, so unloading can
 * swap the bridge out beneath it.
 */
#include "platform/jni/cJniEntry.h"

#include <mutex>

#include "services/cAdsCallbacks.h"
#include "platform/jni/cJniBridge.h"
#include "platform/jni/cJniBridgeHolder.h"
#include "platform/jni/cJniClasses.h"
#include "platform/jni/cJniGame.h"
#include "services/cKivadsAndroidAdmob.h"

namespace {
// Loads and unloads come from Java threads; one at a time.
std::mutex g_loadMutex;
}  // namespace

jint cJniEntry::onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return JNI_ERR;
    std::lock_guard<std::mutex> lock(g_loadMutex);
    auto bridge = std::make_shared<cJniBridge>(vm);
    // FindClass on a thread attached from native code does not see the app's classes, so the
    // lookup is done here.
    for (int i = 0; i < cJniClasses::kServiceClassCount; ++i) bridge->preloadClass(cJniClasses::kServiceClasses[i]);
    cJniBridge::registerNatives(env, cKivadsAndroidAdmob::kAdsClass);
    cJniGame::registerNatives(env, cJniClasses::kGameNatives);
    cJniBridgeHolder::instance().set(std::move(bridge));
    cPlatformBridge::install(&cJniBridgeHolder::instance());
    return JNI_VERSION_1_6;
}

void cJniEntry::onUnload() {
    std::lock_guard<std::mutex> lock(g_loadMutex);
    if (!cJniBridgeHolder::instance().current()) return;
    // A platform bridge installed by other code since the load stays in place.
    if (cPlatformBridge::get() == &cJniBridgeHolder::instance()) cPlatformBridge::install(nullptr);
    cJniBridgeHolder::instance().set(nullptr);
    cAdsCallbacks::clearPending();
}

std::shared_ptr<cJniBridge> cJniEntry::bridge() { return cJniBridgeHolder::instance().current(); }

cPlatformBridge* cJniEntry::platformBridge() { return &cJniBridgeHolder::instance(); }

// The library's load by System.loadLibrary on the Java side.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return cJniEntry::onLoad(vm); }

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { cJniEntry::onUnload(); }
