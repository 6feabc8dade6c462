// The library's entry points for the Java side: the load entry, the three confirmations the
// host class calls when the player confirms a message box, the entries of the host's GL
// view (class com.tovik.lantag.LantagRenderer): the package or folders, surface created and
// changed, draw a frame, touches, the back key, pause and resume; and the one of the host's
// audio thread (class com.tovik.lantag.LantagAudio), which pulls the mixed sound.
//
// The GL entries run on the host's GL thread, which is the game's. Input, the lifecycle and
// the confirmations may come from any thread: from another one they are run on the game's
// thread at its next draw. Touches and confirmations then reach the game at the next
// frame's input step, like every other input. Pause and exit silence the game at once, from
// whichever thread they come. No entry runs once the process has begun to end.

#include <jni.h>
#ifdef __ANDROID__
#include <android/log.h>
#endif

#include <algorithm>
#include <exception>
#include <string>

#include "hosts/android/AndroidLibrary.h"
#include "hosts/android/JniAssetSource.h"
#include "hosts/android/JniHost.h"
#include "hosts/android/ProcessEnd.h"
#include "platform/audio/mix/Mixer.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "shell/HostBridge.h"

namespace {

using lantag::android::AndroidGame;
using lantag::android::TouchPhase;
using lantag::android::processend::Entry;

std::string text(JNIEnv* env, jstring value) {
    if (!value) return {};
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return out;
}

void throwToJava(JNIEnv* env, const char* kind, const std::string& message) {
    if (env->ExceptionCheck()) return;  // the Java side already has one pending: keep it
    if (jclass failure = env->FindClass(kind)) {
        env->ThrowNew(failure, message.c_str());
        env->DeleteLocalRef(failure);
    }
}

/// Runs `body`; a failure, whatever was thrown, becomes a RuntimeException for the host (and a
/// log line): nothing unwinds through JNI.
template <class Body>
void guarded(JNIEnv* env, const char* entry, Body body) {
    std::string message;
    try {
        body();
        return;
    } catch (const std::exception& e) {
        message = std::string(entry) + ": " + e.what();
    } catch (...) {
        message = std::string(entry) + ": unknown failure";
    }
    platform::log::error(message);
    throwToJava(env, "java/lang/RuntimeException", message);
}

void postToGame(void (*entryPoint)(), const char* name) {
    const bool taken = lantag::android::runOnGame([entryPoint](AndroidGame& game) { game.engine().director().post(entryPoint); });
    if (taken) return;
    // A game the library did not make (a host driving the director itself, or a test).
    if (platform::Director* director = platform::Director::current()) {
        director->post(entryPoint);
        return;
    }
    platform::log::warning(std::string("host: ") + name + " arrived with no game running; dropped");
}

void touch(JNIEnv* env, TouchPhase phase, jint id, jfloat x, jfloat y) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeTouch", [&] {
        lantag::android::runOnGame([phase, id, x, y](AndroidGame& game) { game.touch(phase, id, {x, y}); });
    });
}

#ifdef __ANDROID__
// A phone drops standard error: the log goes to the system log, tag "lantag".
void logToTheSystemLog() {
    platform::log::setSink([](platform::log::Level level, const std::string& message) {
        const int priority = level == platform::log::Level::Error     ? ANDROID_LOG_ERROR
                             : level == platform::log::Level::Warning ? ANDROID_LOG_WARN
                                                                      : ANDROID_LOG_INFO;
        __android_log_write(priority, "lantag", message.c_str());
    });
}
#endif

platform::Size surfaceSize(jint width, jint height) {
    return {static_cast<double>(width), static_cast<double>(height)};
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    lantag::android::setJavaVM(vm);
#ifdef __ANDROID__
    logToTheSystemLog();
#endif
    return lantag::android::kJniVersion;
}

// --- The host class's confirmations ---------------------------------------------------------

JNIEXPORT void JNICALL Java_com_tovik_lantag_Lantag_nativeExit(JNIEnv* env, jclass /*host*/) {
    Entry entry;
    if (!entry) return;
    lantag::android::silenceAtOnce(true);  // the player left: not a note more
    guarded(env, "nativeExit", [] { postToGame(&lantag::hostbridge::nativeExit, "nativeExit"); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_Lantag_nativeContinuePlay(JNIEnv* env, jclass /*host*/) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeContinuePlay", [] { postToGame(&lantag::hostbridge::nativeContinuePlay, "nativeContinuePlay"); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_Lantag_nativeUnlockTeam(JNIEnv* env, jclass /*host*/) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeUnlockTeam", [] { postToGame(&lantag::hostbridge::nativeUnlockTeam, "nativeUnlockTeam"); });
}

// --- The GL view's entries --------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeSetFolders(JNIEnv* env, jclass, jstring assets,
                                                                            jstring data) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeSetFolders", [&] { lantag::android::setFolders({text(env, assets), text(env, data), nullptr}); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeSetAssets(JNIEnv* env, jclass, jobject reader,
                                                                           jstring data) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeSetAssets", [&] {
        auto package = lantag::android::JniAssetSource::of(env, reader);
        if (!package) {
            throwToJava(env, "java/lang/IllegalArgumentException", "nativeSetAssets: no asset reader");
            return;
        }
        lantag::android::setFolders({"", text(env, data), std::move(package)});
    });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeSurfaceCreated(JNIEnv* env, jclass, jint width,
                                                                                jint height) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeSurfaceCreated", [&] { lantag::android::surfaceCreated(surfaceSize(width, height)); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeSurfaceChanged(JNIEnv* env, jclass, jint width,
                                                                                jint height) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeSurfaceChanged", [&] { lantag::android::surfaceChanged(surfaceSize(width, height)); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeDrawFrame(JNIEnv* env, jclass) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeDrawFrame", [] { lantag::android::drawFrame(); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeTouchBegan(JNIEnv* env, jclass, jint id, jfloat x,
                                                                            jfloat y) {
    touch(env, TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeTouchMoved(JNIEnv* env, jclass, jint id, jfloat x,
                                                                            jfloat y) {
    touch(env, TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeTouchEnded(JNIEnv* env, jclass, jint id, jfloat x,
                                                                            jfloat y) {
    touch(env, TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeTouchCancelled(JNIEnv* env, jclass, jint id, jfloat x,
                                                                                jfloat y) {
    touch(env, TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeBackPressed(JNIEnv* env, jclass) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeBackPressed", [] { lantag::android::runOnGame([](AndroidGame& game) { game.backKey(); }); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativePause(JNIEnv* env, jclass) {
    Entry entry;
    if (!entry) return;
    lantag::android::silenceAtOnce(false);  // at once; the rest of the pause waits for the game's thread
    guarded(env, "nativePause", [] { lantag::android::runOnGame([](AndroidGame& game) { game.pause(); }); });
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagRenderer_nativeResume(JNIEnv* env, jclass) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeResume", [] {
        lantag::android::runOnGame([](AndroidGame& game) {
            game.resume();
            if (!game.hasEnded()) lantag::android::unsilence();
        });
    });
}

// --- The host's audio thread --------------------------------------------------------------

JNIEXPORT jint JNICALL Java_com_tovik_lantag_LantagAudio_nativeSampleRate(JNIEnv* env, jclass) {
    jint rate = 0;
    guarded(env, "nativeSampleRate", [&rate] { rate = lantag::android::mixer().rate(); });
    return rate;
}

/// The mix is made at `rate` frames a second from the next pull on (the output's native rate).
JNIEXPORT void JNICALL Java_com_tovik_lantag_LantagAudio_nativeSetSampleRate(JNIEnv* env, jclass, jint rate) {
    Entry entry;
    if (!entry) return;
    guarded(env, "nativeSetSampleRate", [rate] { lantag::android::mixer().setRate(rate); });
}

/// Fills `pcm` with the next `frames` frames of the game's sound (16-bit, stereo interleaved,
/// nativeSampleRate() frames a second): silence when nothing sounds. Returns the frames
/// written (fewer when the array is shorter).
JNIEXPORT jint JNICALL Java_com_tovik_lantag_LantagAudio_nativeMixAudio(JNIEnv* env, jclass, jshortArray pcm,
                                                                       jint frames) {
    Entry entry;
    if (!entry || !pcm) return 0;
    constexpr int kChannels = platform::mix::Mixer::kChannels;
    frames = std::clamp<jint>(frames, 0, env->GetArrayLength(pcm) / kChannels);
    jint written = 0;
    guarded(env, "nativeMixAudio", [&] {
        constexpr jint kBlock = 1024;  // mixed on the stack, block by block
        int16_t mixed[kBlock * kChannels];
        while (written < frames) {
            const jint now = std::min(kBlock, frames - written);
            lantag::android::mixer().mix(mixed, now);
            env->SetShortArrayRegion(pcm, written * kChannels, now * kChannels, mixed);
            written += now;
        }
    });
    return written;
}

}  // extern "C"
