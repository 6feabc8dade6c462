#include "platform/resources/TextureCache.h"

#include "platform/core/Log.h"
#include "platform/resources/FileUtils.h"

namespace platform {

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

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
    Texture* texture = Texture::createFromFile(fullPath);
    if (!texture) {
        log::warnOnce(file, "picture file cannot be read: " + file);
        return nullptr;
    }
    textures_.emplace(fullPath, texture);
    return texture;
}

Texture* TextureCache::textureForFile(const std::string& file) const {
    auto found = textures_.find(keyFor(file));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForFile(const std::string& file) { textures_.erase(keyFor(file)); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::reloadAllTextures() {
    for (auto& [path, texture] : textures_) {
        if (!texture->reloadFromFile()) log::warnOnce(path, "picture file cannot be read again: " + path);
    }
}

Texture* TextureCache::placeholder() {
    if (!placeholder_) {
        Texture* texture = Texture::createPlaceholder();
        placeholder_ = texture;
    }
    return placeholder_.get();
}

}  // namespace platform
