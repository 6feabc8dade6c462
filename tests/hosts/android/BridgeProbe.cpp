// Test hooks for the JVM test of the JNI side (class com.tovik.lantag.BridgeTest): a game with
// a director, an in-memory store and the JNI host services, stepped frame by frame from Java.

#include <jni.h>

#include <memory>
#include <string>

#include "hosts/android/JniHost.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/store/memory/MemoryStore.h"
#include "shell/HostBridge.h"

// Most hooks work on one heap-allocated game, which startGame makes and stopGame frees; without it
// the readers answer -1 or false, and step and offerContinue do nothing. Java makes an offer with
// offerContinue, steps frames, and reads the outcome from the replay count and the store. sameVM,
// loadVersion and callMissingClass need no game and try the JNI layer directly. JNI_OnLoad is
// declared here so that loadVersion can call it by hand.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

struct Game {
    platform::MemoryStore store;
    lantag::android::JniHost host;
    // Declared after the store and the host, whose addresses it is given, so it is destroyed
    // before they are.
    std::unique_ptr<platform::Director> director = std::make_unique<platform::Director>();
    int replays = 0;

    Game() {
        director->attach(&store);
        director->attach(&host);
        director->runWithScene(platform::Scene::create());
    }
};
Game* game = nullptr;

std::string text(JNIEnv* env, jstring value) {
    const char* chars = env->GetStringUTFChars(value, nullptr);
    // Null means the VM could not supply the characters; the result is then an empty string and
    // there is nothing to release.
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return out;
}

/// The game's four advertising calls and a message box, in the order the main menu and the
/// result scene make them.
void callTheHost() {
    lantag::hostbridge::displayAds();
    lantag::hostbridge::showIntersitial();
    lantag::hostbridge::hideAds();
    lantag::hostbridge::playVideoAd();
    lantag::hostbridge::showMessageBox("Do you really want to exit ?", "Exit");
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_tovik_lantag_BridgeTest_sameVM(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm != nullptr && vm == lantag::android::javaVM();
}

JNIEXPORT jint JNICALL Java_com_tovik_lantag_BridgeTest_loadVersion(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return JNI_OnLoad(vm, nullptr);
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_BridgeTest_startGame(JNIEnv*, jclass) {
    if (!game) game = new Game();
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_BridgeTest_stopGame(JNIEnv*, jclass) {
    if (!game) return;
    // The offer was made under this pointer and its callback counts in the game, so it is
    // withdrawn while the game still exists. The pool is drained last, to take whatever the
    // teardown leaves in it.
    lantag::hostbridge::withdrawContinue(game);
    delete game;
    game = nullptr;
    platform::ReleasePool::instance().drain();
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_BridgeTest_step(JNIEnv*, jclass) {
    if (game) game->director->stepFrame();
}

JNIEXPORT jboolean JNICALL Java_com_tovik_lantag_BridgeTest_callHost(JNIEnv* env, jclass) {
    callTheHost();
    return !env->ExceptionCheck();
}

JNIEXPORT jboolean JNICALL Java_com_tovik_lantag_BridgeTest_callMissingClass(JNIEnv* env, jclass) {
    // A failed JNI class lookup leaves a Java exception pending, so true means that none is left
    // after all six calls.
    lantag::android::JniHost nowhere("com/tovik/lantag/NoSuchHost");
    nowhere.displayAds();
    nowhere.hideAds();
    nowhere.showInterstitial();
    nowhere.playVideoAd();
    nowhere.showMessageBox("Do you really want to exit ?", "Exit");
    nowhere.endApplication();
    return !env->ExceptionCheck();
}

JNIEXPORT void JNICALL Java_com_tovik_lantag_BridgeTest_offerContinue(JNIEnv*, jclass, jint price, jint balance) {
    if (!game) return;
    // Price and balance are stored before the offer is made. The callback captures nothing and
    // reaches the game through the global pointer.
    game->store.setInt("LantagTovikAmount", price);
    game->store.setInt("LantagTovikCoins", balance);
    game->store.flush();
    lantag::hostbridge::offerContinue(game, [] { ++game->replays; });
}

JNIEXPORT jint JNICALL Java_com_tovik_lantag_BridgeTest_replays(JNIEnv*, jclass) {
    return game ? game->replays : -1;
}

JNIEXPORT jint JNICALL Java_com_tovik_lantag_BridgeTest_storedInt(JNIEnv* env, jclass, jstring key) {
    return game ? game->store.getInt(text(env, key)) : -1;
}

JNIEXPORT jboolean JNICALL Java_com_tovik_lantag_BridgeTest_storedBool(JNIEnv* env, jclass, jstring key) {
    return game && game->store.getBool(text(env, key));
}

JNIEXPORT jboolean JNICALL Java_com_tovik_lantag_BridgeTest_hasEnded(JNIEnv*, jclass) {
    return game && game->director->hasEnded();
}

}  // extern "C"
