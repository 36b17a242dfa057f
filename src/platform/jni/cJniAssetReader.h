#pragma once
// Content read through the app's asset reader (a Java object with byte[] read(String) and
// boolean isFile(String), see cJniClasses), so that the game runs from the assets of an APK.
// Called on the game's thread, which is the Java thread that drives the game's natives.
#include <jni.h>

#include "engine/FileReader.h"

class cJniAssetReader : public engine::FileReader {
public:
    // Null when `reader` lacks one of the two methods (no exception left pending).
    static cJniAssetReader* create(JNIEnv* env, jobject reader);
    ~cJniAssetReader() override;
    cJniAssetReader(const cJniAssetReader&) = delete;
    cJniAssetReader& operator=(const cJniAssetReader&) = delete;

    bool isFile(const std::string& path) const override;
    bool read(const std::string& path, std::vector<uint8_t>& out) const override;

    // The largest file accepted from the reader (no content file comes near it).
    static constexpr jsize kMaxFileBytes = 256 * 1024 * 1024;

private:
    cJniAssetReader(JavaVM* vm, jobject reader, jmethodID read, jmethodID isFile)
        : vm_(vm), reader_(reader), read_(read), isFile_(isFile) {}
    JNIEnv* env() const;

    JavaVM* vm_;
    jobject reader_;  // global reference
    jmethodID read_, isFile_;
};
