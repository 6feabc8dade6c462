// An atlas file of any content, read as the game reads one: parsed, then loaded into the frame
// cache over a 64 x 16 texture. A bad atlas is refused with a reason; a loaded one keeps only
// frames that lie inside their texture, and unloads without a trace.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Ref.h"
#include "platform/resources/AtlasFile.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/TextureCache.h"

namespace {

using lantag::fuzz::check;

constexpr int kTextureWidth = 64, kTextureHeight = 16;
constexpr const char* kTexture = "fuzz.png";
constexpr const char* kAtlas = "fuzz.plist";

/// The scratch folder on the search path with the atlas's texture in it, and the caches.
struct Setup {
    lantag::fuzz::ScratchFolder folder;
    platform::TextureCache textures;
    platform::FrameCache frames{textures};

    Setup() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTextureWidth, kTextureHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        check(s != nullptr, "the texture can be drawn");
        SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
        check(IMG_SavePNG(s, (folder.path() / kTexture).c_str()) == 0, "the texture can be written");
        SDL_FreeSurface(s);
        platform::FileUtils::get().setSearchPaths({folder.path().string()});
    }
};

bool liesInsideTheTexture(const platform::SpriteFrame& frame) {
    const platform::Rect r = frame.rect();
    const double coverW = frame.isRotated() ? r.height : r.width;
    const double coverH = frame.isRotated() ? r.width : r.height;
    return r.x >= 0 && r.y >= 0 && coverW >= 0 && coverH >= 0 && r.x + coverW <= kTextureWidth &&
           r.y + coverH <= kTextureHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Setup setup;
    lantag::fuzz::quietLog();
    const std::string xml(reinterpret_cast<const char*>(data), size);

    platform::atlas::AtlasData parsed;
    std::string error;
    if (!platform::atlas::parse(xml, parsed, error)) {
        check(!error.empty(), "a refused atlas says why");
        return 0;
    }
    for (const platform::atlas::FrameEntry& e : parsed.frames) {
        check(std::isfinite(e.rect.x) && std::isfinite(e.rect.y) && e.rect.width >= 0 && e.rect.height >= 0,
              "a frame read has a finite rectangle of no negative size");
        check(std::isfinite(e.offset.x) && std::isfinite(e.offset.y), "a frame read has a finite offset");
    }
    // A texture named anything else would be read from wherever on this machine it points.
    if (!parsed.textureFile.empty() && parsed.textureFile != kTexture) return 0;

    std::ofstream((setup.folder.path() / kAtlas).string(), std::ios::binary | std::ios::trunc) << xml;
    check(setup.frames.addSpriteFramesWithFile(kAtlas), "an atlas that parses over its texture loads");
    for (const platform::atlas::FrameEntry& e : parsed.frames) {
        if (!setup.frames.hasSpriteFrame(e.name)) continue;  // left out: it lay outside the texture
        const platform::SpriteFrame* frame = setup.frames.spriteFrameByName(e.name);
        check(frame != nullptr, "a frame the cache has can be had");
        check(liesInsideTheTexture(*frame), "every frame kept lies inside its texture");
    }
    setup.frames.removeSpriteFramesFromFile(kAtlas);
    check(!setup.frames.isLoaded(kAtlas) && setup.frames.frameCount() == 0, "an unloaded atlas leaves no frames");
    platform::ReleasePool::instance().drain();
    return 0;
}
