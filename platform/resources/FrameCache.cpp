#include "platform/resources/FrameCache.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/resources/AtlasFile.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/TextureCache.h"

namespace platform {
namespace {

// The texture an atlas names, or the atlas's own name with ".png" when it names none.
std::string textureNameFor(const atlas::AtlasData& data, const std::string& plistPath) {
    if (!data.textureFile.empty()) return data.textureFile;
    return std::filesystem::path(plistPath).filename().replace_extension(".png").string();
}

}  // namespace

FrameCache::FrameCache(TextureCache& textures) : textures_(textures) {}
FrameCache::~FrameCache() = default;

std::string FrameCache::atlasKey(const std::string& plist) const {
    return FileUtils::get().fullPathForFilename(plist);
}

bool FrameCache::isComplete(const std::string& key) const {
    auto atlas = atlases_.find(key);
    if (atlas == atlases_.end()) return false;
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
    if (!FileUtils::readFile(key, xml) || !atlas::parse(xml, data, error)) {
        log::warnOnce(plist, "atlas file is malformed: " + plist + (error.empty() ? "" : " (" + error + ")"));
        return false;
    }
    const std::string texturePath = FileUtils::fullPathFromRelativeFile(textureNameFor(data, key), key);
    Texture* texture = textures_.addImage(texturePath);
    if (!texture) {
        log::warnOnce(plist, "atlas texture missing for " + plist + ": " + texturePath);
        return false;
    }

    Atlas& record = atlases_[key];
    record.texturePath = texturePath;
    record.names.clear();
    for (const atlas::FrameEntry& e : data.frames) {
        record.names.push_back(e.name);
        auto existing = frames_.find(e.name);
        if (existing != frames_.end() && existing->second.atlas == key) continue;  // still loaded
        SpriteFrame* frame = SpriteFrame::create(texture, e.rect, e.rotated, e.offset, e.originalSize, e.name);
        frames_[e.name] = Entry{frame, key};
    }
    return true;
}

void FrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string key = atlasKey(plist);
    auto atlas = atlases_.find(key);
    if (key.empty() || atlas == atlases_.end()) return;
    for (auto it = frames_.begin(); it != frames_.end();) {
        it = it->second.atlas == key ? frames_.erase(it) : std::next(it);
    }
    textures_.removeTextureForFile(atlas->second.texturePath);
    atlases_.erase(atlas);
}

void FrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        it = it->second.frame->referenceCount() == 1 ? frames_.erase(it) : std::next(it);
    }
    forgetEmptyAtlases();
}

void FrameCache::forgetEmptyAtlases() {
    for (auto atlas = atlases_.begin(); atlas != atlases_.end();) {
        bool anyLeft = false;
        for (const std::string& name : atlas->second.names) {
            auto entry = frames_.find(name);
            if (entry != frames_.end() && entry->second.atlas == atlas->first) anyLeft = true;
        }
        atlas = anyLeft ? std::next(atlas) : atlases_.erase(atlas);
    }
}

void FrameCache::removeAllSpriteFrames() {
    frames_.clear();
    atlases_.clear();
}

void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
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
    return !key.empty() && atlases_.count(key) != 0;
}

std::vector<std::string> FrameCache::frameNamesOf(const std::string& plist) const {
    auto atlas = atlases_.find(atlasKey(plist));
    return atlas == atlases_.end() ? std::vector<std::string>{} : atlas->second.names;
}

}  // namespace platform
