/*
 * Maps resolved full paths to textures and has pictures decoded ahead on the preloader's workers.
 * A prefetch queues a decode under its path; a later `addImage` looks among the finished textures,
 * then takes over the pending decode, and reads the file itself only when there is neither. Each
 * scene change moves a counter on, by which old asks, unused textures and decodes nobody came for
 * are let go. When `neverDraws_` is set, textures give up their pixels as they are kept, and the
 * removal calls other than `removeAllTextures` leave them in place.
 */
#include "platform/resources/TextureCache.h"


#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/FileUtils.h"

namespace platform {

/// A picture decoded on the worker: its pixels until a texture takes them.
struct TextureCache::Decoded {
    // Writes `picture` and `why` from whichever thread runs it, so both may be read only after
    // `finish` has returned for this job.
    Preloader::JobPtr job;
    uint64_t askedAt = 0;  // scenes changed when it was asked for
    Picture picture;  // empty when the file could not be decoded
    std::string why;  // what was wrong with it, where the decoder says
};

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() {
    // Nothing decoded ahead outlives the cache (the worker goes with the last member).
    for (auto& [path, decoded] : decoding_) preloader_.discard(decoded->job);
}

void TextureCache::prefetch(const std::string& file) {
    const std::string fullPath = keyFor(file);
    if (fullPath.empty()) {
        // Names that resolve to no file yet are kept once each, for `prefetchMissed` to try again.
        if (std::find(missed_.begin(), missed_.end(), file) == missed_.end()) missed_.push_back(file);
        return;
    }
    // Noted ahead of the early returns below, so that a picture already loaded or pending also
    // takes its place in the newest order.
    noteAsked(fullPath, askAhead());
    if (auto pending = decoding_.find(fullPath); pending != decoding_.end()) {
        // Asked for again (each run of a match's half asks for what follows the half): it is
        // wanted for the scene after this one, and read once.
        pending->second->askedAt = scenesChanged_;
        return;
    }
    if (textures_.count(fullPath)) {
        wantedAt_[fullPath] = scenesChanged_;  // kept for the next scene even if this one lets it go
        return;
    }
    auto decoded = std::make_shared<Decoded>();
    decoded->askedAt = scenesChanged_;
    // Both captures are copies because the job may run after this call has returned; the shared
    // pointer keeps the place it decodes into alive.
    decoded->job = preloader_.submit(
        [decoded, fullPath] { decodePictureFile(fullPath, decoded->picture, &decoded->why); });
    decoding_.emplace(fullPath, std::move(decoded));
}

void TextureCache::prefetchMissed() {
    // The list is emptied before the loop, since `prefetch` appends the names that still fail to
    // `missed_`, which would upset a loop running over that same list.
    for (const std::string& file : std::exchange(missed_, {})) prefetch(file);
}

std::shared_ptr<TextureCache::Decoded> TextureCache::takeDecoded(const std::string& fullPath) {
    auto found = decoding_.find(fullPath);
    if (found == decoding_.end()) return nullptr;
    std::shared_ptr<Decoded> decoded = found->second;
    // Taken out of the map first, so that `adopt`, called next by `addImage`, does not find it
    // pending and discard it. `finish` then runs the decode here if no worker has begun it, or
    // waits for the one that has.
    decoding_.erase(found);
    preloader_.finish(decoded->job);
    return decoded;
}

void TextureCache::noteAsked(const std::string& fullPath, AskedAhead asked) {
    // Order 0 stands for not asked ahead. Skipping it means that adopting a picture with a blank
    // ask does not wipe out an earlier note.
    if (asked.order != 0) askedAhead_[fullPath] = asked;
}

Texture* TextureCache::adopt(const std::string& fullPath, Picture&& picture) {
    return adopt(fullPath, std::move(picture), AskedAhead{});
}

// Null for a picture without pixels. When the path already has a texture, that one is returned and
// the new pixels are not used, so holders of the path go on sharing one texture.
Texture* TextureCache::adopt(const std::string& fullPath, Picture&& picture, AskedAhead asked) {
    if (picture.argb.empty()) return nullptr;
    noteAsked(fullPath, asked);
    // The same picture asked for twice ahead: the second copy is not needed any more.
    if (auto pending = decoding_.find(fullPath); pending != decoding_.end()) {
        preloader_.discard(pending->second->job);
        decoding_.erase(pending);
    }
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second.get();
    Texture* texture = Texture::createFromPicture(std::move(picture), fullPath);
    if (texture) keep(fullPath, texture);
    return texture;
}

void TextureCache::keep(const std::string& fullPath, Texture* texture) {
    if (neverDraws_) {
        texture->releasePixels();
        // The set has its own mutex, taken here and in `keepsForTheRun`, which therefore reads
        // this set and not `textures_`, a map used without a lock.
        std::lock_guard<std::mutex> lock(keptMutex_);
        keptForTheRun_.insert(fullPath);
    }
    textures_.emplace(fullPath, texture);
}

bool TextureCache::keepsForTheRun(const std::string& fullPath) const {
    std::lock_guard<std::mutex> lock(keptMutex_);
    return keptForTheRun_.count(fullPath) != 0;
}

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::get().fullPathForFilename(file);
}

Texture* TextureCache::addImage(const std::string& file) {
    const std::string fullPath = keyFor(file);
    if (fullPath.empty()) {
        log::warnOnce(file, "picture file not found: " + file);
        return nullptr;
    }
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second.get();
    Texture* texture = nullptr;
    std::string why;
    // A decode that failed ahead leaves an empty picture, from which `adopt` gives null; the file
    // is not read a second time in this call, and the decoder's reason goes into the warning.
    if (std::shared_ptr<Decoded> decoded = takeDecoded(fullPath)) {
        texture = adopt(fullPath, std::move(decoded->picture));
        why = decoded->why;
    } else {
        texture = Texture::createFromFile(fullPath, &why);
    }
    if (!texture) {
        log::warnOnce(file, "picture file cannot be read: " + file + (why.empty() ? "" : " (" + why + ")"));
        return nullptr;
    }
    if (!textures_.count(fullPath)) keep(fullPath, texture);  // (already there when adopted)
    return texture;
}

Texture* TextureCache::textureForFile(const std::string& file) const {
    auto found = textures_.find(keyFor(file));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    if (neverDraws_) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForFile(const std::string& file) {
    if (!neverDraws_) textures_.erase(keyFor(file));
}

void TextureCache::removeUnusedTextures() {
    if (neverDraws_) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that the cache's own reference is the last one.
        it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::sceneChanged() {
    // The counter moves first, so that the asks below are judged against the new scene. Stale
    // entries of `wantedAt_` must go before the textures are looked at: an unused texture stays as
    // long as its path is still listed there.
    ++scenesChanged_;
    for (auto it = wantedAt_.begin(); it != wantedAt_.end();) {
        it = stillWanted(it->second) ? std::next(it) : wantedAt_.erase(it);
    }
    for (auto it = askedAhead_.begin(); it != askedAhead_.end();) {
        it = stillWanted(it->second.scene) ? std::next(it) : askedAhead_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end() && !neverDraws_;) {
        const bool unused = it->second->referenceCount() == 1 && !wantedAt_.count(it->first);
        it = unused ? textures_.erase(it) : std::next(it);
    }
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (stillWanted(it->second->askedAt)) {
            ++it;
            continue;
        }
        // Discarded before the entry goes: a queued decode is dropped unrun, one under way is
        // waited for.
        preloader_.discard(it->second->job);
        it = decoding_.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    askedAhead_.clear();
}

void TextureCache::forEachTextureByNeed(const std::function<bool(Texture&)>& visit) const {
    struct Needed {
        AskedAhead asked;
        Texture* texture;
    };
    // A sorted list of bare pointers, apart from the map: `visit` must not make the cache drop
    // textures, as later entries could then point to freed ones.
    std::vector<Needed> order;
    order.reserve(textures_.size());
    for (const auto& [path, texture] : textures_) {
        const auto asked = askedAhead_.find(path);
        order.push_back({asked == askedAhead_.end() ? AskedAhead{} : asked->second, texture.get()});
    }
    // Asked for ahead before the rest; the latest scene's asks first, each scene's in its order.
    std::stable_sort(order.begin(), order.end(), [](const Needed& a, const Needed& b) {
        // For asks given as scene and order, 5/2, 4/1, 5/1 and one never asked for come out as
        // 5/1, 5/2, 4/1 and then the unasked one. Equal entries keep the map's order.
        if ((a.asked.order != 0) != (b.asked.order != 0)) return a.asked.order != 0;
        if (a.asked.scene != b.asked.scene) return a.asked.scene > b.asked.scene;
        return a.asked.order < b.asked.order;
    });
    for (const Needed& needed : order) {
        if (!visit(*needed.texture)) return;
    }
}

void TextureCache::reloadReleasedTextures() {
    for (auto& [path, texture] : textures_) {
        // Textures that still have pixels are left alone. One whose file cannot be read stays in
        // the cache without pixels, so the next call tries it again.
        if (texture->pixels()) continue;
        if (!texture->reloadFromFile()) log::warnOnce(path, "picture file cannot be read again: " + path);
    }
}

Texture* TextureCache::placeholder() {
    // Made at the first request and held outside `textures_`, so clearing the cache does not take
    // it away.
    if (!placeholder_) {
        Texture* texture = Texture::createPlaceholder();
        placeholder_ = texture;
    }
    return placeholder_.get();
}

}  // namespace platform
