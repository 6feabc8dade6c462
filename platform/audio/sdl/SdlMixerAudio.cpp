#include "platform/audio/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kEffectChannels = 16;

}  // namespace

/// An effect decoded ahead on the sound worker.
struct PendingEffect {
    enum class State { Queued, Running, Done };
    std::string fullPath;
    State state = State::Queued;
    Mix_Chunk* chunk = nullptr;
    std::string error;  // why it could not be decoded
};

struct SdlMixerAudio::Impl {
    PathResolver resolve;
    bool device = false;
    // A file that failed to load is kept as null, so it is neither retried nor reported again.
    std::map<std::string, Mix_Music*> tracks;
    std::map<std::string, Mix_Chunk*> effects;

    // Preloaded effects are decoded on a worker of low priority, oldest first, so that
    // start-up and the first frames do not wait for sounds nobody hears yet; playing one
    // that is not ready decodes it there and then (or waits for the worker to finish it).
    std::map<std::string, std::shared_ptr<PendingEffect>> pending;  // by file, main thread only
    std::mutex mutex;
    std::condition_variable wake, finished;
    // SDL_mixer's loaders set up shared decoder state on first use and are not safe to run on
    // two threads at once: the worker and the game's thread take turns.
    std::mutex loading;
    std::deque<std::shared_ptr<PendingEffect>> queue;
    bool stopping = false;
    std::thread worker;

    ~Impl() { stopWorker(); }

    Mix_Music* track(const std::string& file) {
        const auto known = tracks.find(file);
        if (known != tracks.end()) return known->second;
        Mix_Music* music = nullptr;
        const std::string full = findSoundFile(resolve, file);
        if (!full.empty()) {
            {
                std::lock_guard<std::mutex> turn(loading);
                music = Mix_LoadMUS(full.c_str());
            }
            if (!music) warnUnplayableSound(file, Mix_GetError());
        }
        tracks[file] = music;
        return music;
    }

    void decode(PendingEffect& effect) {
        std::lock_guard<std::mutex> turn(loading);
        effect.chunk = Mix_LoadWAV(effect.fullPath.c_str());
        if (!effect.chunk) effect.error = Mix_GetError();
    }

    void decodeAhead(const std::string& file) {
        if (effects.count(file) || pending.count(file)) return;
        const std::string full = findSoundFile(resolve, file);
        if (full.empty()) {
            effects[file] = nullptr;
            return;
        }
        auto effect = std::make_shared<PendingEffect>();
        effect->fullPath = full;
        pending.emplace(file, effect);
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(effect);
        }
        if (!worker.joinable()) startWorker();
        wake.notify_one();
    }

    /// The decoded effect of a preloaded file: taken from the queue and decoded here when the
    /// worker has not reached it, waited for when the worker has it in hand.
    Mix_Chunk* takePending(std::map<std::string, std::shared_ptr<PendingEffect>>::iterator found) {
        std::shared_ptr<PendingEffect> effect = found->second;
        pending.erase(found);
        std::unique_lock<std::mutex> lock(mutex);
        if (effect->state == PendingEffect::State::Queued) {
            effect->state = PendingEffect::State::Running;
            for (auto it = queue.begin(); it != queue.end(); ++it) {
                if (*it == effect) {
                    queue.erase(it);
                    break;
                }
            }
            lock.unlock();
            decode(*effect);
            lock.lock();
            effect->state = PendingEffect::State::Done;
        }
        finished.wait(lock, [&] { return effect->state == PendingEffect::State::Done; });
        return effect->chunk;
    }

    Mix_Chunk* effect(const std::string& file) {
        const auto known = effects.find(file);
        if (known != effects.end()) return known->second;
        Mix_Chunk* chunk = nullptr;
        std::string why;
        if (auto found = pending.find(file); found != pending.end()) {
            const std::shared_ptr<PendingEffect> effect = found->second;
            chunk = takePending(found);
            why = effect->error;
        } else if (const std::string full = findSoundFile(resolve, file); !full.empty()) {
            std::lock_guard<std::mutex> turn(loading);
            chunk = Mix_LoadWAV(full.c_str());
            if (!chunk) why = Mix_GetError();
        } else {
            effects[file] = nullptr;
            return nullptr;
        }
        if (!chunk) warnUnplayableSound(file, why);
        effects[file] = chunk;
        return chunk;
    }

    void startWorker() {
        try {
            worker = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // No thread: every preloaded effect is decoded when it is first played.
        }
    }

    void work() {
#if defined(__linux__)
        // Below the game's thread: on a shared core the frames come first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            std::shared_ptr<PendingEffect> effect = queue.front();
            queue.pop_front();
            effect->state = PendingEffect::State::Running;
            lock.unlock();
            decode(*effect);
            lock.lock();
            effect->state = PendingEffect::State::Done;
            finished.notify_all();
        }
    }

    void stopWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        for (auto& [file, effect] : pending) {
            if (effect->chunk) Mix_FreeChunk(effect->chunk);
        }
        pending.clear();
    }
};

SdlMixerAudio::SdlMixerAudio(PathResolver resolve) : impl_(std::make_unique<Impl>()) {
    impl_->resolve = std::move(resolve);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        log::warning(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                     "); the game plays silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    impl_->device = true;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!impl_->device) return;
    impl_->stopWorker();
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [file, music] : impl_->tracks) Mix_FreeMusic(music);
    for (auto& [file, chunk] : impl_->effects) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudio::hasDevice() const { return impl_->device; }

void SdlMixerAudio::preloadBackgroundMusic(const std::string& file) {
    if (impl_->device) impl_->track(file);
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!impl_->device) return;
    Mix_Music* music = impl_->track(file);
    if (!music) {
        Mix_HaltMusic();  // the new track replaces the old one, even as silence
        return;
    }
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) warnUnplayableSound(file, Mix_GetError());
}

void SdlMixerAudio::stopBackgroundMusic() {
    if (impl_->device) Mix_HaltMusic();
}

void SdlMixerAudio::pauseBackgroundMusic() {
    if (impl_->device) Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
    if (impl_->device) Mix_ResumeMusic();
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const {
    return impl_->device && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudio::preloadEffect(const std::string& file) {
    if (impl_->device) impl_->decodeAhead(file);
}

void SdlMixerAudio::playEffect(const std::string& file) {
    if (!impl_->device) return;
    if (Mix_Chunk* chunk = impl_->effect(file)) Mix_PlayChannel(-1, chunk, 0);  // no free channel: dropped
}

}  // namespace platform
