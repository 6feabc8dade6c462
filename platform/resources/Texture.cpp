#include "platform/resources/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_set>

namespace platform {
namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Every live texture, so that a lost surface can drop all GPU copies at once.
// Never destroyed, so textures released during the program's exit still find it.
std::unordered_set<Texture*>& liveTextures() {
    static auto* textures = new std::unordered_set<Texture*>;
    return *textures;
}

uint64_t& generationCounter() {
    static uint64_t generation = 0;
    return generation;
}

// The surface in the texture format (the given one is consumed).
SDL_Surface* toTextureFormat(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == kTextureFormat) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0);
    SDL_FreeSurface(surface);
    return converted;
}

SDL_Surface* loadPicture(const std::string& fullPath) {
    if (fullPath.empty()) return nullptr;
    return toTextureFormat(IMG_Load(fullPath.c_str()));
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string fullPath)
    : surface_(surface), fullPath_(std::move(fullPath)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
    liveTextures().insert(this);
}

Texture::~Texture() {
    dropGpuHandle();
    liveTextures().erase(this);
    if (surface_) SDL_FreeSurface(surface_);
}

Texture* Texture::createFromFile(const std::string& fullPath) {
    SDL_Surface* surface = loadPicture(fullPath);
    if (!surface) return nullptr;
    return make<Texture>(surface, fullPath);
}

Texture* Texture::createFromSurface(SDL_Surface* surface) {
    SDL_Surface* converted = toTextureFormat(surface);
    if (!converted) return nullptr;
    return make<Texture>(converted, std::string());
}

Texture* Texture::createFromPixels(int width, int height, const uint32_t* argb) {
    if (width <= 0 || height <= 0 || !argb) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = argb[y * width + x];
    }
    return make<Texture>(surface, std::string());
}

Texture* Texture::createPlaceholder() {
    constexpr int kSide = 16;
    constexpr uint32_t kMagenta = 0xFFFF00FF, kBlack = 0xFF000000;
    uint32_t pixels[kSide * kSide];
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = ((x / 4 + y / 4) % 2) ? kBlack : kMagenta;
    }
    return createFromPixels(kSide, kSide, pixels);
}

Color4B Texture::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
    const uint32_t p = row[x];
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

const void* Texture::pixels() const { return surface_ ? surface_->pixels : nullptr; }
int Texture::pitch() const { return surface_ ? surface_->pitch : 0; }

bool Texture::reloadFromFile() {
    if (fullPath_.empty()) return true;
    SDL_Surface* fresh = loadPicture(fullPath_);
    if (!fresh) return false;
    dropGpuHandle();
    SDL_FreeSurface(surface_);
    surface_ = fresh;
    width_ = fresh->w;
    height_ = fresh->h;
    return true;
}

void Texture::setGpuHandle(const void* owner, void* handle, GpuDestroy destroy) {
    dropGpuHandle();
    gpuOwner_ = owner;
    gpuHandle_ = handle;
    gpuDestroy_ = destroy;
}

void Texture::dropGpuHandle() {
    if (gpuHandle_ && gpuDestroy_) gpuDestroy_(gpuHandle_);
    gpuHandle_ = nullptr;
    gpuOwner_ = nullptr;
    gpuDestroy_ = nullptr;
}

void Texture::dropGpuHandles(const void* owner) {
    for (Texture* texture : liveTextures()) {
        if (texture->gpuOwner_ == owner) texture->dropGpuHandle();
    }
}

uint64_t Texture::surfaceGeneration() { return generationCounter(); }
void Texture::bumpSurfaceGeneration() { ++generationCounter(); }

}  // namespace platform
