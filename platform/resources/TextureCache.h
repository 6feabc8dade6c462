#pragma once
// Pictures by file name, each file loaded once and shared by whoever draws it. The cache holds
// one reference to each texture; sprites and frames hold their own. Pictures that the game
// will need soon can be decoded ahead on the cache's worker threads (`prefetch`); asking for
// one then only takes the finished pixels, or waits for them.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/resources/Preloader.h"
#include "platform/resources/Texture.h"


namespace platform {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of a picture file (found through FileUtils), loaded the first time and
    /// shared after that. Null, with one warning naming the file, when it is missing, not a
    /// picture, or larger than the renderer can hold (`largestPictureSide`).
    Texture* addImage(const std::string& file);
    /// Starts decoding a picture file on the worker, so that a later `addImage` finds it
    /// ready. Silent (and nothing) for a file already loaded or asked for, or not found:
    /// what is wrong with a file is said when it is really asked for.
    void prefetch(const std::string& file);
    /// Asks again for what `prefetch` did not find: files that arrive while the game runs (the
    /// browser page streams part of its pack) are read ahead once they are there.
    void prefetchMissed();
    /// When a picture was asked for ahead of need: the scenes changed by then, and the order
    /// of the asks. Renderers copy what was asked for last (for the scene being prepared) first.
    struct AskedAhead {
        uint64_t scene = 0;
        uint64_t order = 0;  // 0: never asked for ahead
    };
    /// Notes an ask ahead for a picture whose name is not known yet (an atlas read ahead
    /// names its texture once it is parsed); `adopt` takes it with the picture.
    AskedAhead askAhead() { return {scenesChanged_, ++asks_}; }
    /// The texture of `fullPath` made from pixels decoded elsewhere (an empty picture: null).
    /// An existing texture of that path wins.
    Texture* adopt(const std::string& fullPath, Picture&& picture);
    /// The same for pixels decoded because of an ask ahead.
    Texture* adopt(const std::string& fullPath, Picture&& picture, AskedAhead asked);
    /// The worker, for other caches' work ahead of need (the frame cache's atlases).
    Preloader& preloader() { return preloader_; }
    /// The texture already loaded for `file`, or null (never loads).
    Texture* textureForFile(const std::string& file) const;
    /// Forgets a texture (it lives on while something still holds it).
    void removeTexture(Texture* texture);
    void removeTextureForFile(const std::string& file);
    /// Forgets the textures nothing but the cache holds.
    void removeUnusedTextures();
    /// After a scene has gone: forgets the textures nothing holds any more, and pictures read
    /// ahead before the scene that has just gone and still not asked for (they were meant
    /// for a scene that did not come). What the running scene shows and what was read ahead
    /// for the next one stay.
    void sceneChanged();
    void removeAllTextures();
    /// After the drawing surface was lost: reads again from its file every cached texture
    /// whose pixels were let go. The others keep their pixels and go up again from them, so a
    /// lost surface reads nothing for them.
    void reloadReleasedTextures();
    std::size_t count() const { return textures_.size(); }
    /// Calls `visit` with cached textures in the order scenes to come need them, until it
    /// returns false: those asked for ahead for the scene being prepared (in the order asked),
    /// then those asked for earlier, then the rest in the order of their paths.
    void forEachTextureByNeed(const std::function<bool(Texture&)>& visit) const;

    /// The shared stand-in for a missing picture (a 16 x 16 magenta checker).
    Texture* placeholder();

    /// For an engine with no renderer at all (the headless driver without drawing): a
    /// picture's pixels go as soon as it has been decoded and checked, since such a run uses
    /// only its size, and its texture, costing next to nothing then, stays for the whole run
    /// (scene changes and removals keep it), so that no picture is decoded twice. What the run
    /// sees is the same either way; off by default.
    void setNeverDraws(bool never) { neverDraws_ = never; }
    /// Whether the texture of `fullPath` is kept for the rest of the run (nothing draws, and
    /// it was loaded): work ahead need not decode it again. Safe on the workers.
    bool keepsForTheRun(const std::string& fullPath) const;

private:
    struct Decoded;
    std::string keyFor(const std::string& file) const;
    /// The pixels decoded ahead for `fullPath` (waiting for them), or null when none were asked.
    std::shared_ptr<Decoded> takeDecoded(const std::string& fullPath);

    std::map<std::string, RefPtr<Texture>> textures_;  // by full path
    RefPtr<Texture> placeholder_;
    std::map<std::string, std::shared_ptr<Decoded>> decoding_;  // by full path
    std::vector<std::string> missed_;  // asked ahead before their files were there
    uint64_t scenesChanged_ = 0;
    std::map<std::string, uint64_t> wantedAt_;  // loaded pictures asked ahead for, by full path
    uint64_t asks_ = 0;
    std::map<std::string, AskedAhead> askedAhead_;  // by full path, while still wanted
    void noteAsked(const std::string& fullPath, AskedAhead asked);
    /// A picture asked for ahead at `askedAt` is still meant for the running or the next scene.
    bool stillWanted(uint64_t askedAt) const { return askedAt + 2 > scenesChanged_; }
    /// Keeps a texture made for `fullPath` (without its pixels when nothing ever draws).
    void keep(const std::string& fullPath, Texture* texture);
    bool neverDraws_ = false;
    mutable std::mutex keptMutex_;
    std::set<std::string> keptForTheRun_;  // full paths, only while nothing draws
    Preloader preloader_;  // last: its worker stops before the rest goes
};

}  // namespace platform
