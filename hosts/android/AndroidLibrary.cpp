#include "hosts/android/AndroidLibrary.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/android/ProcessEnd.h"
#include "platform/audio/mix/Mixer.h"
#include "platform/core/Ref.h"

namespace lantag::android {
namespace {

struct Library {
    std::mutex mutex;  // guards everything but `game`, which only the game's thread touches
    Folders folders;
    Customisation customisation;
    bool hasGame = false;
    std::thread::id gameThread;
    std::vector<std::function<void(AndroidGame&)>> inbox;
    std::unique_ptr<AndroidGame> game;
    const std::shared_ptr<platform::mix::Mixer> mixer = std::make_shared<platform::mix::Mixer>();
};

Library& library() {
    // Never destroyed: the process may end while the host's threads are inside the game.
    static Library& lib = *new Library;
    return lib;
}

double secondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void runInbox(AndroidGame& game) {
    std::vector<std::function<void(AndroidGame&)>> calls;
    {
        std::lock_guard<std::mutex> lock(library().mutex);
        calls.swap(library().inbox);
    }
    for (auto& call : calls) call(game);
}

}  // namespace

void setFolders(Folders folders) {
    std::lock_guard<std::mutex> lock(library().mutex);
    library().folders = std::move(folders);
}

void setCustomisation(Customisation customisation) {
    std::lock_guard<std::mutex> lock(library().mutex);
    library().customisation = std::move(customisation);
}

void surfaceCreated(platform::Size surface) {
    Library& lib = library();
    if (lib.game && lib.game->hasEnded()) {
        // The player left the game and the application was opened again in the same
        // process: a new launch. The old game's GL names died with its context.
        {
            std::lock_guard<std::mutex> lock(lib.mutex);
            lib.hasGame = false;
            lib.inbox.clear();
        }
        lib.game->abandonLostContext();
        lib.game.reset();
        platform::ReleasePool::instance().drain();
    }
    if (lib.game) {
        lib.game->surfaceRecreated(surface);
    } else {
        Folders folders;
        Customisation customisation;
        {
            std::lock_guard<std::mutex> lock(lib.mutex);
            folders = lib.folders;
            customisation = lib.customisation;
        }
        lib.mixer->silence(false);  // a new launch is heard
        lib.game = std::make_unique<AndroidGame>(folders, surface, lib.mixer, customisation);
    }
    processend::watch();  // before the exit handlers of the GL driver, now loaded
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.gameThread = std::this_thread::get_id();
    lib.hasGame = true;
}

void surfaceChanged(platform::Size surface) {
    if (AndroidGame* game = library().game.get()) game->surfaceChanged(surface);
}

void drawFrame() {
    AndroidGame* game = library().game.get();
    if (!game) return;
    runInbox(*game);
    game->drawFrame(secondsNow());
}

bool runOnGame(std::function<void(AndroidGame&)> call) {
    Library& lib = library();
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        if (!lib.hasGame) return false;
        if (lib.gameThread != std::this_thread::get_id()) {
            lib.inbox.push_back(std::move(call));
            return true;
        }
    }
    runInbox(*lib.game);  // what came earlier from other threads goes first
    call(*lib.game);
    return true;
}

AndroidGame* runningGame() { return library().game.get(); }

platform::mix::Mixer& mixer() { return *library().mixer; }

void silenceAtOnce(bool forGood) {
    if (forGood) mixer().stopAll();
    mixer().silence(true);
}

void unsilence() { mixer().silence(false); }

void shutDown() {
    Library& lib = library();
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        lib.hasGame = false;
        lib.inbox.clear();
    }
    lib.game.reset();
    platform::ReleasePool::instance().drain();
}

}  // namespace lantag::android
