#pragma once
// What the native library does when the app's Java side loads it: the JNI bridge becomes the
// platform bridge (through the holder, so that an unload never frees it under a running call),
// the app's classes are looked up once from the loading (Java) thread, the ads bridge's
// native callbacks are bound, and the natives of the embedded game are registered.
#include <jni.h>

#include <memory>

class cJniBridge;
class cPlatformBridge;

class cJniEntry {
public:
    // Sets everything up for `vm`; returns the JNI version the library needs, or JNI_ERR
    // when the JVM gives no environment. A second load replaces the first one's bridge.
    static jint onLoad(JavaVM* vm);
    // Uninstalls the bridge; it is freed once no call is using it any more. Ads callbacks
    // still queued are dropped (they were meant for the game of this load).
    static void onUnload();
    // The bridge of the current load (null when not loaded).
    static std::shared_ptr<cJniBridge> bridge();
    // What the game calls through while loaded.
    static cPlatformBridge* platformBridge();
};
