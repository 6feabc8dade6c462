#include "platform/audio/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kEffectChannels = 16;

}  // namespace

struct SdlMixerAudio::Impl {
    PathResolver resolve;
    bool device = false;
    // A file that failed to load is kept as null, so it is neither retried nor reported again.
    std::map<std::string, Mix_Music*> tracks;
    std::map<std::string, Mix_Chunk*> effects;

    Mix_Music* track(const std::string& file) {
        const auto known = tracks.find(file);
        if (known != tracks.end()) return known->second;
        Mix_Music* music = nullptr;
        const std::string full = findSoundFile(resolve, file);
        if (!full.empty()) {
            music = Mix_LoadMUS(full.c_str());
            if (!music) warnUnplayableSound(file, Mix_GetError());
        }
        tracks[file] = music;
        return music;
    }

    Mix_Chunk* effect(const std::string& file) {
        const auto known = effects.find(file);
        if (known != effects.end()) return known->second;
        Mix_Chunk* chunk = nullptr;
        const std::string full = findSoundFile(resolve, file);
        if (!full.empty()) {
            chunk = Mix_LoadWAV(full.c_str());
            if (!chunk) warnUnplayableSound(file, Mix_GetError());
        }
        effects[file] = chunk;
        return chunk;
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
    if (impl_->device) impl_->effect(file);
}

void SdlMixerAudio::playEffect(const std::string& file) {
    if (!impl_->device) return;
    if (Mix_Chunk* chunk = impl_->effect(file)) Mix_PlayChannel(-1, chunk, 0);  // no free channel: dropped
}

}  // namespace platform
