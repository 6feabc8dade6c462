/*
 * Serves package files by calling two methods of a Java object, whose ids are looked up once in
 * `of`. A call that reaches Java uses the calling thread's own JNIEnv and turns an exception from
 * the reader into a plain false. Only `exists` keeps its answers, in a map under the mutex; `read`
 * asks the reader every time.
 */
#include "hosts/android/JniAssetSource.h"

#include "hosts/android/JniHost.h"
#include "platform/core/Log.h"

namespace lantag::android {
namespace {

/// A Java string of `path`, deleted when it goes.
class JavaString {
public:
    JavaString(JNIEnv* env, const std::string& text) : env_(env), value_(env->NewStringUTF(text.c_str())) {}
    ~JavaString() {
        if (value_) env_->DeleteLocalRef(value_);
    }
    jstring get() const { return value_; }

private:
    JNIEnv* env_;
    jstring value_;
};

/// Clears an exception the reader threw; true when there was one.
bool readerThrew(JNIEnv* env, const std::string& path) {
    // Few JNI calls are allowed while an exception is pending, so this comes straight after the
    // Java call.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    platform::log::warnOnce("asset:" + path, "assets: the host's reader threw on '" + path + "'");
    return true;
}

}  // namespace

std::shared_ptr<JniAssetSource> JniAssetSource::of(JNIEnv* env, jobject reader) {
    if (!reader) return nullptr;
    jclass type = env->GetObjectClass(reader);
    jmethodID has = env->GetMethodID(type, "has", "(Ljava/lang/String;)Z");
    // Skipped when `has` was not found, because a lookup must not run with an exception pending.
    jmethodID read = has ? env->GetMethodID(type, "read", "(Ljava/lang/String;)[B") : nullptr;
    env->DeleteLocalRef(type);
    if (!has || !read) return nullptr;  // NoSuchMethodError pending for the host
    // The global reference keeps the reader usable after this native call returns, and on other
    // threads.
    return std::shared_ptr<JniAssetSource>(new JniAssetSource(env->NewGlobalRef(reader), has, read));
}

JniAssetSource::~JniAssetSource() {
    if (JNIEnv* env = threadEnv()) env->DeleteGlobalRef(reader_);
}

bool JniAssetSource::exists(const std::string& path) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto known = known_.find(path);
        if (known != known_.end()) return known->second;
    }
    JNIEnv* env = threadEnv();
    if (!env) return false;
    JavaString name(env, path);
    bool found = false;
    if (name.get()) found = env->CallBooleanMethod(reader_, has_, name.get()) == JNI_TRUE;
    if (readerThrew(env, path)) found = false;
    // The lock is not held during the Java call, so two threads may ask for the same path; the
    // later answer overwrites the earlier.
    std::lock_guard<std::mutex> lock(mutex_);
    known_[path] = found;
    return found;
}

bool JniAssetSource::read(const std::string& path, std::string& content) const {
    JNIEnv* env = threadEnv();
    if (!env) return false;
    JavaString name(env, path);
    if (!name.get()) return false;
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(reader_, read_, name.get()));
    if (readerThrew(env, path) || !bytes) return false;
    const jsize size = env->GetArrayLength(bytes);
    // `content` is untouched on failure; an empty file leaves it empty and still returns true.
    content.resize(static_cast<std::size_t>(size));
    if (size > 0) env->GetByteArrayRegion(bytes, 0, size, reinterpret_cast<jbyte*>(content.data()));
    env->DeleteLocalRef(bytes);
    return true;
}

}  // namespace lantag::android
