// Test hooks for the JVM test of the whole game (class com.tovik.lantag.GameProbe): the GL
// context a phone's GL view would give (EGL on Mesa, a pbuffer), the trace of what the game
// did (scenes entered, music and sounds, notifications), the picture on the surface, and
// a pack's sound decoded as the library decodes it.

#include <SDL.h>
#include <dlfcn.h>
#include <jni.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/android/AndroidLibrary.h"
#include "hosts/android/ProcessEnd.h"
#include "hosts/gamerunner/GameRunner.h"
#include "platform/audio/mix/Mixer.h"
#include "platform/audio/record/RecordingAudio.h"
#include "platform/director/Director.h"
#include "platform/render/gles2/EglOffscreenContext.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/Texture.h"
#include "platform/resources/TextureCache.h"
#include "platform/resources/folder/FolderSource.h"
#include "platform/store/BufferedStore.h"
#include "shell/Application.h"

namespace {

// Shared by the calls below: createContext fills it, recreateContext reuses it, and destroyContext
// or shutDown releases it.
std::unique_ptr<platform::gles2::EglOffscreenContext> context;
// One entry per event, in the order they happened. Reading the trace leaves it as it is; only
// shutDown empties it.
std::vector<std::string> trace;
const int observer = 0;  // the address the notification is observed by

// Copies the characters into a std::string before handing the JVM's buffer back, so the result
// outlives the buffer. If the JVM yields no characters, the result is empty and there is nothing
// to release.
std::string text(JNIEnv* env, jstring value) {
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return out;
}

// Writes one line per audio event: the event's name, then a space and the file if it has one. An
// event without a file leaves the name alone, with no trailing space.
void traceAudio(const platform::AudioEvent& event) {
    using Kind = platform::AudioEvent::Kind;
    // Preloading makes no sound, so it stays out of the trace.
    if (event.kind == Kind::PreloadEffect || event.kind == Kind::PreloadMusic) return;
    std::string line = platform::audioEventName(event.kind);
    if (!event.file.empty()) line += " " + event.file;
    trace.push_back(line);
}

// Hooks the trace to three sources of one engine: audio events, scenes being entered and the
// foreground notification. Without a recording audio backend the audio part is skipped and the
// other two still report.
void traceEngine(platform::Engine& engine) {
    if (platform::RecordingAudio* audio = engine.recordingAudio()) audio->setListener(traceAudio);
    engine.director().setSceneListener([](platform::Scene* scene, platform::Director::ScenePhase phase) {
        if (phase == platform::Director::ScenePhase::Enter) {
            trace.push_back("scene " + lantag::headless::GameRunner::classNameOf(scene));
        }
    });
    engine.director().addObserver(lantag::Application::kForegroundNotification, &observer, [] {
        trace.push_back(std::string("notification ") + lantag::Application::kForegroundNotification);
    });
}

// Mesa's libraries stay loaded when EGL lets them go, so that LeakSanitizer can still name
// them in its suppressions at the end.
void keepGlLibrariesLoaded() {
    // The driver is named by its full path, so dlopen opens that very file instead of searching
    // the library directories.
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // The handle is dropped on purpose: RTLD_NODELETE keeps the library mapped whatever is
        // closed later. A library that is absent gives null and is passed over.
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
}

// Only marks a Java exception as pending; the native code runs on, so callers must return soon
// after. If the class is not found, FindClass has already left its own exception pending.
void throwJava(JNIEnv* env, const std::string& message) {
    if (jclass failure = env->FindClass("java/lang/IllegalStateException")) {
        env->ThrowNew(failure, message.c_str());
        env->DeleteLocalRef(failure);
    }
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_tovik_lantag_GameProbe_createContext(JNIEnv* env, jclass, jint width, jint height) {
    keepGlLibrariesLoaded();
    try {
        // The new context is built before the old one is let go, so a throwing constructor leaves
        // the earlier context in place. The catch is needed because a C++ exception must not cross
        // into the JVM.
        context = std::make_unique<platform::gles2::EglOffscreenContext>(width, height);
    } catch (const std::exception& e) {
        throwJava(env, e.what());
    }
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_GameProbe_recreateContext(JNIEnv* env, jclass, jint width, jint height) {
    try {
        // Works on the existing object; with no context created, the call does nothing.
        if (context) context->recreate(width, height);
    } catch (const std::exception& e) {
        throwJava(env, e.what());
    }
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_GameProbe_destroyContext(JNIEnv*, jclass) { context.reset(); }

JNIEXPORT void JNICALL Java_com_tovik_lantag_GameProbe_useTestBackends(JNIEnv* env, jclass, jstring storeFile) {
    // The phone's engine, with the sounds kept in a list (traced) and the store in the
    // test's own file.
    const std::string store = text(env, storeFile);
    lantag::android::setCustomisation({
        [store](platform::EngineConfig& config) {
            config.audio = platform::EngineConfig::AudioBackend::Record;
            config.storePath = store;
        },
        traceEngine,
    });
}

/// The game's next frame fails: with a std::exception, or with something that is not one.
JNIEXPORT void JNICALL Java_com_tovik_lantag_GameProbe_failNextFrame(JNIEnv*, jclass, jboolean standard) {
    lantag::android::AndroidGame* game = lantag::android::runningGame();
    if (!game) return;
    // The throw sits inside the posted function, so it happens when the director runs it and not
    // in this JNI call.
    game->engine().director().post([standard] {
        if (standard) throw std::runtime_error("a failing frame");
        // An int passes by a catch of std::exception, so only a catch-all handler stops it.
        throw 42;
    });
}

JNIEXPORT jstring JNICALL Java_com_tovik_lantag_GameProbe_trace(JNIEnv* env, jclass) {
    std::string all;
    // Each entry ends in a newline, the last one too; an empty trace gives an empty string.
    for (const std::string& line : trace) all += line + "\n";
    return env->NewStringUTF(all.c_str());
}

JNIEXPORT jstring JNICALL Java_com_tovik_lantag_GameProbe_sceneName(JNIEnv* env, jclass) {
    lantag::android::AndroidGame* game = lantag::android::runningGame();
    // With no game running the name is empty, not null.
    const std::string name =
        game ? lantag::headless::GameRunner::classNameOf(game->engine().director().runningScene()) : "";
    return env->NewStringUTF(name.c_str());
}

JNIEXPORT jboolean JNICALL Java_com_tovik_lantag_GameProbe_screenshot(JNIEnv* env, jclass, jstring path) {
    lantag::android::AndroidGame* game = lantag::android::runningGame();
    // With no game running the answer is false and the path is never read.
    return game && game->renderer().savePng(text(env, path));
}

JNIEXPORT jlongArray JNICALL Java_com_tovik_lantag_GameProbe_cachedPictures(JNIEnv* env, jclass) {
    // First the number of textures, then the bytes of those that hold pixels.
    jlong figures[2] = {0, 0};
    if (lantag::android::AndroidGame* game = lantag::android::runningGame()) {
        game->engine().director().textureCache().forEachTextureByNeed([&figures](platform::Texture& texture) {
            ++figures[0];
            // Bytes are pitch times height: a pitch of 256 and 64 rows add 16384. The product is
            // taken in 64 bits. A texture without pixels still counts in the first figure.
            if (texture.pixels()) figures[1] += jlong{texture.pitch()} * texture.height();
            return true;
        });
    }
    jlongArray answer = env->NewLongArray(2);
    // A failed allocation gives null with a Java exception pending, and that null is returned.
    if (answer) env->SetLongArrayRegion(answer, 0, 2, figures);
    return answer;
}

JNIEXPORT jint JNICALL Java_com_tovik_lantag_GameProbe_storedInt(JNIEnv* env, jclass, jstring key) {
    lantag::android::AndroidGame* game = lantag::android::runningGame();
    // The -1 stands for no running game, so a stored -1 reads the same.
    return game ? game->engine().store().getInt(text(env, key)) : -1;
}

JNIEXPORT jdouble JNICALL Java_com_tovik_lantag_GameProbe_gameTime(JNIEnv*, jclass) {
    lantag::android::AndroidGame* game = lantag::android::runningGame();
    return game ? game->engine().director().time() : -1;
}

JNIEXPORT jboolean JNICALL Java_com_tovik_lantag_GameProbe_isPaused(JNIEnv*, jclass) {
    lantag::android::AndroidGame* game = lantag::android::runningGame();
    // True only when the game and its director are both paused; one alone gives false.
    return game && game->isPaused() && game->engine().director().isPaused();
}

JNIEXPORT jint JNICALL Java_com_tovik_lantag_GameProbe_exitHandlers(JNIEnv*, jclass) {
    return lantag::android::processend::handlers();
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_GameProbe_shutDown(JNIEnv*, jclass) {
    // The context is made current before the game is torn down and released only afterwards, so GL
    // calls made during the teardown still have a context.
    if (context) context->makeCurrent();
    lantag::android::shutDown();
    context.reset();
    trace.clear();
    // clear() keeps the vector's buffer; this asks for it to be given back too.
    trace.shrink_to_fit();
    SDL_Quit();  // what SDL keeps after its last subsystem went
}

JNIEXPORT jshortArray JNICALL Java_com_tovik_lantag_GameProbe_decodedSound(JNIEnv* env, jclass, jstring path) {
    std::string bytes;
    platform::mix::Sound sound;
    std::string error;
    // Decoding is tried only if the file could be read, so after a failed read the error text is
    // still empty and the message ends with the path.
    if (!platform::FolderSource().read(text(env, path), bytes) || !platform::mix::decodeMp3(bytes, sound, error)) {
        throwJava(env, "cannot decode " + text(env, path) + " " + error);
        return nullptr;
    }
    jshortArray samples = env->NewShortArray(static_cast<jsize>(sound.samples.size()));
    // Copies the samples into the Java array, so the decoded sound can go when this function
    // returns.
    if (samples) env->SetShortArrayRegion(samples, 0, static_cast<jsize>(sound.samples.size()), sound.samples.data());
    return samples;
}

}  // extern "C"
