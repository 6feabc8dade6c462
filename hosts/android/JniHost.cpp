#include "hosts/android/JniHost.h"

#include <pthread.h>

#include "platform/core/Log.h"

namespace lantag::android {

namespace {
JavaVM* storedVM = nullptr;

/// Clears the exception a JNI call left pending; true when there was one.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
}  // namespace

JavaVM* javaVM() { return storedVM; }

void setJavaVM(JavaVM* vm) { storedVM = vm; }

namespace {
/// A native thread the library attached to the VM (a texture worker reading the package) is
/// detached again when it ends, as the VM requires. (A thread-specific key, not a thread_local
/// object: it needs no memory of its own, even for threads still running when the process ends.)
void detachEndingThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

pthread_key_t attachedKey() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        pthread_key_create(&made, detachEndingThread);
        return made;
    }();
    return key;
}
}  // namespace

JNIEnv* threadEnv() {
    if (!storedVM) return nullptr;
    void* env = nullptr;
    const jint got = storedVM->GetEnv(&env, kJniVersion);
    if (got == JNI_EDETACHED) {
        if (storedVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
        pthread_setspecific(attachedKey(), storedVM);
    } else if (got != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

namespace {
/// Looks up `static void method` with `signature` and calls it through `call(env, class, id)`;
/// every exception the lookup or the call leaves is cleared.
template <class Call>
bool callStatic(const char* className, const char* method, const char* signature, Call call) {
    JNIEnv* env = threadEnv();
    if (!env) return false;
    jclass hostClass = env->FindClass(className);
    if (!hostClass) {
        clearPendingException(env);  // NoClassDefFoundError
        return false;
    }
    jmethodID id = env->GetStaticMethodID(hostClass, method, signature);
    if (!id) {
        clearPendingException(env);  // NoSuchMethodError
        env->DeleteLocalRef(hostClass);
        return false;
    }
    call(env, hostClass, id);
    if (clearPendingException(env)) {
        platform::log::warning(std::string("host: ") + method + " threw; ignored");
    }
    env->DeleteLocalRef(hostClass);
    return true;
}
}  // namespace

bool callStaticVoid(const char* className, const char* method) {
    return callStatic(className, method, "()V",
                      [](JNIEnv* env, jclass hostClass, jmethodID id) { env->CallStaticVoidMethod(hostClass, id); });
}

bool callStaticVoid(const char* className, const char* method, const std::string& first,
                    const std::string& second) {
    return callStatic(className, method, "(Ljava/lang/String;Ljava/lang/String;)V",
                      [&](JNIEnv* env, jclass hostClass, jmethodID id) {
                          jstring a = env->NewStringUTF(first.c_str());
                          jstring b = env->NewStringUTF(second.c_str());
                          if (a && b) env->CallStaticVoidMethod(hostClass, id, a, b);
                          if (a) env->DeleteLocalRef(a);
                          if (b) env->DeleteLocalRef(b);
                      });
}

void JniHost::showMessageBox(const std::string& text, const std::string& title) {
    if (!callStaticVoid(hostClass_.c_str(), "showMessageBox", text, title)) {
        platform::log::info("message box \"" + title + "\" (the host cannot show it): " + text);
    }
}

void JniHost::endApplication() {
    if (!callStaticVoid(hostClass_.c_str(), "endApplication")) platform::log::info("the application ends");
}

}  // namespace lantag::android
