#pragma once
// The one JVM of the JNI test program (started before the first test), shared by its files.
#include <jni.h>

#include <string>

JavaVM* jvmForTests();
// The main thread's environment.
JNIEnv* jvmEnvForTests();
// What the JVM printed since the last call (its JNI checks among it).
std::string takeJvmOutputForTests();
