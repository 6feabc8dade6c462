#pragma once
// The application's package as the game's file source: the host hands the library a Java
// object that reads named assets from the package (the reference host wraps the activity's
// AssetManager), with the methods
//
//     boolean has(String name)    whether the package holds the file
//     byte[]  read(String name)   its whole content, or null when it cannot be read
//
// called through JNI from the game's thread and the texture cache's workers. Names are paths
// inside the package's assets ("ui_bg.png", "fonts/x.ttf"). The package never changes while
// the application runs, so what `has` answered is kept.

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/resources/FileSource.h"

namespace lantag::android {

class JniAssetSource : public platform::FileSource {
public:
    /// The source of `reader`; null (with a Java exception pending) when the object lacks the
    /// two methods.
    static std::shared_ptr<JniAssetSource> of(JNIEnv* env, jobject reader);
    ~JniAssetSource() override;
    JniAssetSource(const JniAssetSource&) = delete;
    JniAssetSource& operator=(const JniAssetSource&) = delete;

    bool exists(const std::string& path) const override;
    bool read(const std::string& path, std::string& content) const override;

private:
    JniAssetSource(jobject reader, jmethodID has, jmethodID read) : reader_(reader), has_(has), read_(read) {}

    jobject reader_;  // a global reference
    jmethodID has_;
    jmethodID read_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, bool> known_;
};

}  // namespace lantag::android
