#pragma once
// Pictures by file name, each file loaded once and shared by whoever draws it. The cache holds
// one reference to each texture; sprites and frames hold their own.

#include <cstddef>
#include <map>
#include <string>

#include "platform/core/Ref.h"
#include "platform/resources/Texture.h"

namespace platform {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of a picture file (found through FileUtils), loaded the first time and
    /// shared after that. Null, with one warning naming the file, when it is missing or not a
    /// picture.
    Texture* addImage(const std::string& file);
    /// The texture already loaded for `file`, or null (never loads).
    Texture* textureForFile(const std::string& file) const;
    /// Forgets a texture (it lives on while something still holds it).
    void removeTexture(Texture* texture);
    void removeTextureForFile(const std::string& file);
    /// Forgets the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    /// Reads every cached texture again from its file (after the drawing surface was lost).
    void reloadAllTextures();
    std::size_t count() const { return textures_.size(); }

    /// The shared stand-in for a missing picture (a 16 x 16 magenta checker).
    Texture* placeholder();

private:
    std::string keyFor(const std::string& file) const;
    std::map<std::string, RefPtr<Texture>> textures_;  // by full path
    RefPtr<Texture> placeholder_;
};

}  // namespace platform
