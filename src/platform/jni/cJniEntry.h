#pragma once
// What the native library does when the app's Java side loads it: the JNI bridge becomes the
// platform bridge, the app's classes are looked up once from the loading (Java) thread, and
// the ads bridge's native callbacks are bound.
#include <jni.h>

class cJniBridge;

class cJniEntry {
public:
    // The app's Java classes the game calls (looked up at load).
    static const char* const kClasses[];
    // Sets everything up for `vm`; returns the JNI version the library needs, or JNI_ERR
    // when the JVM gives no environment.
    static jint onLoad(JavaVM* vm);
    // Uninstalls and frees the bridge.
    static void onUnload();
    static cJniBridge* bridge();
};
