#pragma once
// The host services of the Android application, through the Java Native Interface. The
// advertising calls are static void methods of the host class, looked up by name at every
// call: a host without one of them (or without the class) simply skips it, and the Java
// exception the failed lookup leaves is cleared at once, so it can never surface later in
// the host's own code. Message boxes and the application's end go the same way, to
// `static void showMessageBox(String text, String title)` and `static void endApplication()` of
// the host class (the host shows the box with a confirming button and calls the matching
// native entry point when the player confirms); a host without them only gets a log line.

#include <jni.h>

#include <string>
#include <utility>

#include "platform/host/HostServices.h"

namespace lantag::android {

/// The Java class of the host application.
inline constexpr const char* kHostClass = "com/tovik/lantag/Lantag";
/// The interface version the library reports when it is loaded.
inline constexpr jint kJniVersion = JNI_VERSION_1_4;

/// The virtual machine stored when the library was loaded (null before).
JavaVM* javaVM();
void setJavaVM(JavaVM* vm);
/// The calling thread's JNI environment, attaching the thread to the VM when it is not yet
/// (and detaching it again when that thread ends); null when there is no VM.
JNIEnv* threadEnv();

/// Calls `static void method()` of `className` when the class has it; returns whether it was
/// called. A missing class or method, or an exception the method throws, leaves no
/// exception pending.
bool callStaticVoid(const char* className, const char* method);
/// The same for `static void method(String, String)`.
bool callStaticVoid(const char* className, const char* method, const std::string& first,
                    const std::string& second);

class JniHost : public platform::HostServices {
public:
    explicit JniHost(std::string hostClass = kHostClass) : hostClass_(std::move(hostClass)) {}

    void showMessageBox(const std::string& text, const std::string& title) override;
    void displayAds() override { call("displayAds"); }
    void hideAds() override { call("hideAds"); }
    void showInterstitial() override { call("showIntersitial"); }
    void playVideoAd() override { call("playVideoAd"); }
    void endApplication() override;

private:
    void call(const char* method) { callStaticVoid(hostClass_.c_str(), method); }
    std::string hostClass_;
};

}  // namespace lantag::android
