// The library's entry points for the Java side: the load entry and the three confirmations
// the host calls when the player confirms a message box. The host calls them on the game's
// main thread between frames; each is posted to the director, so it runs at the next frame's
// input step, like every other input.

#include <jni.h>

#include "hosts/android/JniHost.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "shell/HostBridge.h"

namespace {

void postToGame(void (*entryPoint)(), const char* name) {
    platform::Director* director = platform::Director::current();
    if (!director) {
        platform::log::warning(std::string("host: ") + name + " arrived with no game running; dropped");
        return;
    }
    director->post(entryPoint);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    lantag::android::setJavaVM(vm);
    return lantag::android::kJniVersion;
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_Lantag_nativeExit(JNIEnv* /*env*/, jclass /*host*/) {
    postToGame(&lantag::hostbridge::nativeExit, "nativeExit");
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_Lantag_nativeContinuePlay(JNIEnv* /*env*/, jclass /*host*/) {
    postToGame(&lantag::hostbridge::nativeContinuePlay, "nativeContinuePlay");
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_Lantag_nativeUnlockTeam(JNIEnv* /*env*/, jclass /*host*/) {
    postToGame(&lantag::hostbridge::nativeUnlockTeam, "nativeUnlockTeam");
}

}  // extern "C"
