/*
 * Keeps sprite frames under their names, each marked with the key of the atlas that last supplied
 * it, beside a record per atlas of its frame names and texture path. Loading resolves the atlas to
 * its full path, parses it or collects a parse done ahead on a worker, obtains the texture, trims
 * the frames to it and only then registers them. Because a name has one owner at a time, the frame
 * map and the atlas records are compared to tell whether an atlas is still whole. Read-ahead jobs
 * write only to their own ReadAhead, which the loader reads after finishing the job.
 */
#include "platform/resources/FrameCache.h"

#include <algorithm>
#include <filesystem>
#include <utility>


#include "platform/core/Log.h"
#include "platform/resources/AtlasFile.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/Texture.h"
#include "platform/resources/TextureCache.h"

namespace platform {
namespace {

// The texture an atlas names, or the atlas's own name with ".png" when it names none.
std::string textureNameFor(const atlas::AtlasData& data, const std::string& plistPath) {
    if (!data.textureFile.empty()) return data.textureFile;
    // The folder is dropped because the callers resolve the result beside the atlas:
    // "ui/menu.plist" gives "menu.png".
    return std::filesystem::path(plistPath).filename().replace_extension(".png").string();
}

// The part of a frame that lies inside its texture (a damaged atlas may point past it); false
// when nothing of it does. Rotated frames cover rect.height x rect.width texture pixels.
bool clampToTexture(atlas::FrameEntry& entry, Size texture) {
    // The rect keeps its unrotated size, so a rotated frame swaps width and height to get the
    // pixels it covers, and swaps back when stored. In a 100 x 100 texture, a rotated frame at
    // (90, 10) of 30 x 20 covers 20 x 30; 10 columns fit, so the rect becomes 30 x 10.
    const double coverW = entry.rotated ? entry.rect.height : entry.rect.width;
    const double coverH = entry.rotated ? entry.rect.width : entry.rect.height;
    const double left = std::max(0.0, entry.rect.x), top = std::max(0.0, entry.rect.y);
    const double right = std::min(texture.width, entry.rect.x + coverW);
    const double bottom = std::min(texture.height, entry.rect.y + coverH);
    if (right <= left || bottom <= top) return false;
    const double w = right - left, h = bottom - top;
    entry.rect = {left, top, entry.rotated ? h : w, entry.rotated ? w : h};
    return true;
}

bool liesInside(const atlas::FrameEntry& entry, Size texture) {
    const double coverW = entry.rotated ? entry.rect.height : entry.rect.width;
    const double coverH = entry.rotated ? entry.rect.width : entry.rect.height;
    // A frame that ends exactly on the texture's edge counts as inside.
    return entry.rect.x >= 0 && entry.rect.y >= 0 && entry.rect.x + coverW <= texture.width &&
           entry.rect.y + coverH <= texture.height;
}

}  // namespace

/// An atlas read on the worker: what its file parsed to, and its texture's pixels.
struct FrameCache::ReadAhead {
    Preloader::JobPtr job;
    TextureCache::AskedAhead asked;
    // Stays false until the job has run, so it means something only after Preloader::finish.
    bool parsed = false;
    std::string error;
    atlas::AtlasData data;
    Picture picture;  // empty when the texture could not be decoded
};

FrameCache::FrameCache(TextureCache& textures) : textures_(textures) {}

FrameCache::~FrameCache() {
    // A queued job is dropped unrun and a running one is waited for, since its work uses the
    // texture cache. Discarding also takes the work out of the job; that work holds the ReadAhead,
    // which holds the job, and the three would otherwise keep each other alive.
    for (auto& [key, ahead] : readAhead_) textures_.preloader().discard(ahead->job);
}

void FrameCache::prefetchSpriteFramesWithFile(const std::string& plist) {
    const std::string key = atlasKey(plist);
    if (key.empty()) {
        // Each name is noted once, however often it is asked for before its file appears.
        if (std::find(missed_.begin(), missed_.end(), plist) == missed_.end()) missed_.push_back(plist);
        return;
    }
    if (isComplete(key) || readAhead_.count(key)) return;
    auto ahead = std::make_shared<ReadAhead>();
    ahead->asked = textures_.askAhead();
    // The work holds its own reference to the ReadAhead and a copy of the key, and touches none of
    // this cache's maps, so these need no lock.
    ahead->job = textures_.preloader().submit([ahead, key, &textures = textures_] {
        std::string xml;
        ahead->parsed = FileUtils::readFile(key, xml) && atlas::parse(xml, ahead->data, ahead->error);
        if (!ahead->parsed) return;
        const std::string picture = FileUtils::fullPathFromRelativeFile(textureNameFor(ahead->data, key), key);
        // (Where nothing draws, a picture loaded once is kept: the texture is found as it is.)
        if (!textures.keepsForTheRun(picture)) decodePictureFile(picture, ahead->picture);
    });
    readAhead_.emplace(key, std::move(ahead));
}

void FrameCache::prefetchMissed() {
    // The list is emptied before the loop because a name that is still not found is appended to
    // missed_ again during it.
    for (const std::string& plist : std::exchange(missed_, {})) prefetchSpriteFramesWithFile(plist);
    textures_.prefetchMissed();
}

std::string FrameCache::atlasKey(const std::string& plist) const {
    return FileUtils::get().fullPathForFilename(plist);
}

bool FrameCache::isComplete(const std::string& key) const {
    auto atlas = atlases_.find(key);
    if (atlas == atlases_.end()) return false;
    // A name that is present but now belongs to another atlas, or was added by hand, also makes
    // this one incomplete, so loading it again takes the name back.
    for (const std::string& name : atlas->second.names) {
        auto entry = frames_.find(name);
        if (entry == frames_.end() || entry->second.atlas != key) return false;
    }
    return true;
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string key = atlasKey(plist);
    if (key.empty()) {
        log::warnOnce(plist, "atlas file not found: " + plist);
        return false;
    }
    if (isComplete(key)) return true;

    std::string xml, error;
    atlas::AtlasData data;
    std::shared_ptr<ReadAhead> ahead;
    if (auto found = readAhead_.find(key); found != readAhead_.end()) {
        ahead = found->second;
        // A read-ahead serves one load, even a failed one: the next call reads the file afresh.
        readAhead_.erase(found);
        // Runs the job here if no worker has started it, else waits for it; the fields of the
        // ReadAhead may be read only after this.
        textures_.preloader().finish(ahead->job);
    }
    const bool parsed = ahead ? ahead->parsed : FileUtils::readFile(key, xml) && atlas::parse(xml, data, error);
    if (ahead) {
        data = std::move(ahead->data);
        error = ahead->error;
    }
    if (!parsed) {
        log::warnOnce(plist, "atlas file is malformed: " + plist + (error.empty() ? "" : " (" + error + ")"));
        return false;
    }
    const std::string texturePath = FileUtils::fullPathFromRelativeFile(textureNameFor(data, key), key);
    // Pixels decoded ahead become the texture; without them it is read now (and whatever is
    // wrong with the picture is said as usual).
    Texture* texture = ahead ? textures_.adopt(texturePath, std::move(ahead->picture), ahead->asked) : nullptr;
    if (!texture) texture = textures_.addImage(texturePath);
    if (!texture) {
        log::warnOnce(plist, "atlas texture missing for " + plist + ": " + texturePath);
        return false;
    }

    keepInsideTexture(plist, data, texture->size());
    // The record is made only once file and texture are both there, so a failed load never leaves
    // a new atlas marked as loaded.
    Atlas& record = atlases_[key];
    record.texturePath = texturePath;
    record.names.clear();
    for (const atlas::FrameEntry& e : data.frames) {
        record.names.push_back(e.name);
        auto existing = frames_.find(e.name);
        // Keeping the existing object lets sprites that hold it and later lookups share one frame.
        // It also means that, of two entries with the same name in one file, the first wins on a
        // fresh load.
        if (existing != frames_.end() && existing->second.atlas == key) continue;  // still loaded
        SpriteFrame* frame = SpriteFrame::create(texture, e.rect, e.rotated, e.offset, e.originalSize, e.name);
        // Replaces a frame of that name from another atlas or added by hand; sprites that hold the
        // old one keep it.
        frames_[e.name] = Entry{frame, key};
    }
    return true;
}

void FrameCache::keepInsideTexture(const std::string& plist, atlas::AtlasData& data, Size texture) {
    // A frame reaching outside the texture would make the renderer refuse the whole batch,
    // so every sprite of the atlas would vanish: cut it to the texture, or drop it.
    std::vector<std::string> cut, dropped;
    std::vector<atlas::FrameEntry> kept;
    for (atlas::FrameEntry& e : data.frames) {
        if (liesInside(e, texture)) {
            kept.push_back(std::move(e));
        } else if (clampToTexture(e, texture)) {
            // The name is noted before the entry is moved from on the next line.
            cut.push_back(e.name);
            kept.push_back(std::move(e));
        } else {
            dropped.push_back(e.name);
        }
    }
    data.frames = std::move(kept);
    auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
        return text;
    };
    // The prefixes give the two warnings separate keys, also distinct from the bare atlas name
    // used for load failures.
    if (!cut.empty()) log::warnOnce("cut:" + plist, "atlas " + plist + ": frames reach outside the texture, cut to it: " + list(cut));
    if (!dropped.empty()) log::warnOnce("dropped:" + plist, "atlas " + plist + ": frames outside the texture, left out: " + list(dropped));
}
void FrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string key = atlasKey(plist);
    auto atlas = atlases_.find(key);
    if (key.empty() || atlas == atlases_.end()) return;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Goes by owner, not by the atlas's name list: a name since taken over by another atlas
        // stays.
        it = it->second.atlas == key ? frames_.erase(it) : std::next(it);
    }
    // Must come before the record is erased, as the path lives in it.
    textures_.removeTextureForFile(atlas->second.texturePath);
    atlases_.erase(atlas);
}

void FrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the frame.
        it = it->second.frame->referenceCount() == 1 ? frames_.erase(it) : std::next(it);
    }
    forgetEmptyAtlases();
}

void FrameCache::forgetEmptyAtlases() {
    for (auto atlas = atlases_.begin(); atlas != atlases_.end();) {
        bool anyLeft = false;
        for (const std::string& name : atlas->second.names) {
            auto entry = frames_.find(name);
            // An atlas survives while it owns at least one frame; a name now owned by another does
            // not count.
            if (entry != frames_.end() && entry->second.atlas == atlas->first) anyLeft = true;
        }
        atlas = anyLeft ? std::next(atlas) : atlases_.erase(atlas);
    }
}

void FrameCache::removeAllSpriteFrames() {
    // Textures stay in the texture cache, and atlases read ahead stay ready for a later load.
    frames_.clear();
    atlases_.clear();
}

void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The empty owner matches no atlas key, so unloading an atlas never removes this frame.
    frames_[name] = Entry{frame, ""};
}

void FrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    forgetEmptyAtlases();
}

SpriteFrame* FrameCache::spriteFrameByName(const std::string& name) const {
    auto entry = frames_.find(name);
    if (entry == frames_.end()) {
        log::warnOnce(name, "sprite frame not in the cache: " + name);
        return nullptr;
    }
    return entry->second.frame.get();
}

bool FrameCache::isLoaded(const std::string& plist) const {
    const std::string key = atlasKey(plist);
    // Goes by the record alone: still true when some of the atlas's frames have been purged,
    // unlike isComplete.
    return !key.empty() && atlases_.count(key) != 0;
}

std::vector<std::string> FrameCache::frameNamesOf(const std::string& plist) const {
    auto atlas = atlases_.find(atlasKey(plist));
    return atlas == atlases_.end() ? std::vector<std::string>{} : atlas->second.names;
}

}  // namespace platform
