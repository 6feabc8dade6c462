#include "hosts/android/JniHost.h"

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

JNIEnv* threadEnv() {
    if (!storedVM) return nullptr;
    void* env = nullptr;
    const jint got = storedVM->GetEnv(&env, kJniVersion);
    if (got == JNI_EDETACHED) {
        if (storedVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (got != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool callStaticVoid(const char* className, const char* method) {
    JNIEnv* env = threadEnv();
    if (!env) return false;
    jclass hostClass = env->FindClass(className);
    if (!hostClass) {
        clearPendingException(env);  // NoClassDefFoundError
        return false;
    }
    jmethodID id = env->GetStaticMethodID(hostClass, method, "()V");
    if (!id) {
        clearPendingException(env);  // NoSuchMethodError
        env->DeleteLocalRef(hostClass);
        return false;
    }
    env->CallStaticVoidMethod(hostClass, id);
    if (clearPendingException(env)) {
        platform::log::warning(std::string("host: ") + method + " threw; ignored");
    }
    env->DeleteLocalRef(hostClass);
    return true;
}

void JniHost::showMessageBox(const std::string& text, const std::string& title) {
    platform::log::info("message box \"" + title + "\": " + text);
}

void JniHost::endApplication() { platform::log::info("the application ends"); }

}  // namespace lantag::android
