/*
 * Reads content by calling two methods of a Java object. create() looks both methods up once and
 * keeps the object alive; isFile() and read() then get the thread's environment, pass the path as
 * a Java string and turn a Java exception into false. An exception already pending on entry is
 * left for its owner.
 */
#include "platform/jni/cJniAssetReader.h"

#include "platform/jni/cJniBridge.h"
#include "platform/jni/cJniClasses.h"

namespace {

bool cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

cJniAssetReader* cJniAssetReader::create(JNIEnv* env, jobject reader) {
    if (!env || !reader || env->ExceptionCheck()) return nullptr;
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK || !vm) return nullptr;
    jclass cls = env->GetObjectClass(reader);
    if (!cls) {
        cleared(env);
        return nullptr;
    }
    jmethodID read = env->GetMethodID(cls, cJniClasses::kAssetRead, cJniClasses::kAssetReadSignature);
    // A failed lookup leaves NoSuchMethodError pending, which has to be cleared before the next
    // lookup may run.
    if (cleared(env)) read = nullptr;
    jmethodID isFile = env->GetMethodID(cls, cJniClasses::kAssetIsFile, cJniClasses::kAssetIsFileSignature);
    if (cleared(env)) isFile = nullptr;
    env->DeleteLocalRef(cls);
    if (!read || !isFile) return nullptr;
    // The caller's reference may end with its native call; the global one keeps the object, and so
    // its class and the method ids, valid.
    jobject global = env->NewGlobalRef(reader);
    if (!global) {
        cleared(env);
        return nullptr;
    }
    return new cJniAssetReader(vm, global, read, isFile);
}

cJniAssetReader::~cJniAssetReader() {
    if (JNIEnv* e = env()) e->DeleteGlobalRef(reader_);
}

// Does not attach: on a thread unknown to the JVM this is null and the reads report false.
JNIEnv* cJniAssetReader::env() const {
    void* e = nullptr;
    if (vm_->GetEnv(&e, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(e);
}

bool cJniAssetReader::isFile(const std::string& path) const {
    JNIEnv* e = env();
    if (!e || e->ExceptionCheck()) return false;
    jstring name = cJniBridge::newString(e, path);
    if (!name) return false;
    const jboolean answer = e->CallBooleanMethod(reader_, isFile_, name);
    const bool failed = cleared(e);
    e->DeleteLocalRef(name);
    return !failed && answer == JNI_TRUE;
}

bool cJniAssetReader::read(const std::string& path, std::vector<uint8_t>& out) const {
    out.clear();
    JNIEnv* e = env();
    if (!e || e->ExceptionCheck()) return false;
    jstring name = cJniBridge::newString(e, path);
    if (!name) return false;
    auto bytes = static_cast<jbyteArray>(e->CallObjectMethod(reader_, read_, name));
    const bool failed = cleared(e);
    e->DeleteLocalRef(name);
    if (failed || !bytes) {
        if (bytes) e->DeleteLocalRef(bytes);
        return false;
    }
    const jsize n = e->GetArrayLength(bytes);
    // Checked before the resize, so an oversized array costs no native memory. An empty array
    // passes and gives true with `out` empty, unlike a null one.
    bool ok = n >= 0 && n <= kMaxFileBytes;
    if (ok) {
        out.resize(static_cast<size_t>(n));
        if (n > 0) e->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
        ok = !cleared(e);
    }
    e->DeleteLocalRef(bytes);
    if (!ok) out.clear();
    return ok;
}
