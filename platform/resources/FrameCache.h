#pragma once
// Sprite frames by name, loaded from atlas files: property-list XML with a `frames`
// dictionary (frame name -> frame rectangle, offset, rotated flag, source size) and a
// `metadata` dictionary naming the texture file, which lies beside the atlas file.
//
// Frames and textures are reference counted: unloading an atlas forgets its frames and its
// texture here, but a sprite that shows one of them keeps drawing it.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/resources/SpriteFrame.h"

namespace platform {

class TextureCache;
namespace atlas {
struct AtlasData;
}

class FrameCache {
public:
    explicit FrameCache(TextureCache& textures);
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    /// Loads the frames of an atlas file. An atlas already loaded changes nothing (frames
    /// purged since are put back). A missing or malformed file, or a missing texture: one
    /// warning naming it, and no frames; returns false then. Frames that reach outside the
    /// texture are cut to it (or left out when nothing of them is inside), with one warning.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Reads the atlas file and decodes its texture on the texture cache's worker, so that a
    /// later `addSpriteFramesWithFile` only registers the frames. Silent, and nothing, for an
    /// atlas loaded or asked for already, or not found: problems are said when it is loaded.
    void prefetchSpriteFramesWithFile(const std::string& plist);
    /// Asks again for the atlases and pictures asked ahead before their files were there (see
    /// TextureCache::prefetchMissed).
    void prefetchMissed();
    /// Unloads the frames the atlas brought (and its texture from the texture cache); silent
    /// when the atlas is not loaded.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Forgets the frames no sprite or animation holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    /// Adds (or replaces) a frame under a name, outside any atlas.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);

    /// The frame of that name; null, with one warning naming it, when it is not in the cache.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    /// Whether the frame is in the cache (never warns).
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    /// Whether the atlas file's frames are loaded.
    bool isLoaded(const std::string& plist) const;
    std::size_t frameCount() const { return frames_.size(); }
    /// The names of the frames an atlas brought, in file order (empty when not loaded).
    std::vector<std::string> frameNamesOf(const std::string& plist) const;

    TextureCache& textures() const { return textures_; }

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string atlas;  // key of the atlas that brought it ("" for frames added by hand)
    };
    struct Atlas {
        std::vector<std::string> names;
        std::string texturePath;
    };
    struct ReadAhead;
    std::string atlasKey(const std::string& plist) const;
    bool isComplete(const std::string& key) const;
    void forgetEmptyAtlases();
    void keepInsideTexture(const std::string& plist, atlas::AtlasData& data, Size texture);

    TextureCache& textures_;
    std::map<std::string, Entry> frames_;
    std::map<std::string, Atlas> atlases_;  // by full path of the atlas file
    std::map<std::string, std::shared_ptr<ReadAhead>> readAhead_;  // by full path of the atlas file
    std::vector<std::string> missed_;  // asked ahead before their files were there
};

}  // namespace platform
