/*
 * Keeps pictures as CPU pixels and lets a renderer hang its own GPU copy on each. The create
 * functions check the size or decode first, then pass the pixel vector to the constructor, which
 * enters the texture in one shared set; the destructor frees the GPU copy and leaves that set.
 * Losing the surface is handled by walking the set for one owner's copies. Remembered opacity
 * answers go whenever the pixels change, and a reload also drops the GPU copy and takes a new
 * content id.
 */
#include "platform/resources/Texture.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>
#include <utility>

#include "platform/resources/PictureFile.h"

namespace platform {
namespace {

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

}  // namespace

namespace {
uint64_t newContentId() {
    // Counted up before it is returned, so the first id is 1; atomic, so two threads asking at
    // once get different ids.
    static std::atomic<uint64_t> last{0};
    return ++last;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint32_t> argb, std::string fullPath)
    : pixels_(std::move(argb)), fullPath_(std::move(fullPath)), width_(width), height_(height),
      contentId_(newContentId()) {
    liveTextures().insert(this);
}

Texture::~Texture() {
    dropGpuHandle();
    liveTextures().erase(this);
}

Texture* Texture::createFromFile(const std::string& fullPath, std::string* why) {
    Picture picture;
    if (!decodePictureFile(fullPath, picture, why)) return nullptr;
    return make<Texture>(picture.width, picture.height, std::move(picture.argb), fullPath);
}

Texture* Texture::createFromPicture(Picture&& picture, const std::string& fullPath) {
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    return make<Texture>(picture.width, picture.height, std::move(picture.argb), fullPath);
}

Texture* Texture::createFromPixels(int width, int height, const uint32_t* argb) {
    if (width <= 0 || height <= 0 || !argb) return nullptr;
    // The cast comes before the product so that it is not computed in int: 50000 x 50000 would
    // already be too large for one.
    return createFromPixels(width, height, std::vector<uint32_t>(argb, argb + static_cast<std::size_t>(width) * height));
}

Texture* Texture::createFromPixels(int width, int height, std::vector<uint32_t> argb) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * height) return nullptr;
    return make<Texture>(width, height, std::move(argb), std::string());
}

Texture* Texture::createPlaceholder() {
    constexpr int kSide = 16;
    constexpr uint32_t kMagenta = 0xFFFF00FF, kBlack = 0xFF000000;
    uint32_t pixels[kSide * kSide];
    for (int y = 0; y < kSide; ++y) {
        // Squares of 4 pixels: at x 5, y 0 the sum is 1 + 0, odd, so black; at x 5, y 6 it is 1 +
        // 1, even, so magenta.
        for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = ((x / 4 + y / 4) % 2) ? kBlack : kMagenta;
    }
    return createFromPixels(kSide, kSide, pixels);
}

Color4B Texture::pixelAt(int x, int y) const {
    // The size outlives `releasePixels`, so being inside the range does not mean there is a pixel
    // to read.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {0, 0, 0, 0};
    const uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

bool Texture::isOpaque(int x0, int y0, int x1, int y1) const {
    // Cut before the lookup, so rectangles that differ only outside the picture share an answer:
    // with a width of 64, an x1 of 70 and one of 64 are the same question.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (const OpaqueAnswer& a : opaqueAnswers_) {
        if (a.x0 == x0 && a.y0 == y0 && a.x1 == x1 && a.y1 == y1) return a.opaque;
    }
    // An empty rectangle and a picture without pixels count as not opaque, and the loop below is
    // then never entered.
    bool opaque = x1 > x0 && y1 > y0 && !pixels_.empty();
    for (int y = y0; opaque && y < y1; ++y) {
        const uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = x0; x < x1; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    // A picture is drawn through a handful of rectangles (its frames): a few answers to keep.
    constexpr std::size_t kMostAnswers = 256;
    // Once full, nothing is thrown out: further rectangles are scanned each time they are asked
    // about.
    if (opaqueAnswers_.size() < kMostAnswers) opaqueAnswers_.push_back({x0, y0, x1, y1, opaque});
    return opaque;
}

const void* Texture::pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
int Texture::pitch() const { return width_ * static_cast<int>(sizeof(uint32_t)); }

bool Texture::reloadFromFile() {
    if (fullPath_.empty()) return true;
    Picture fresh;
    // Decoded into a separate picture, so that a failure leaves pixels, size, GPU copy and id as
    // they were.
    if (!decodePictureFile(fullPath_, fresh)) return false;
    dropGpuHandle();
    opaqueAnswers_.clear();
    pixels_ = std::move(fresh.argb);
    width_ = fresh.width;
    height_ = fresh.height;
    contentId_ = newContentId();
    return true;
}

void Texture::releasePixels() {
    // Swapping with an empty temporary gives the memory back; `clear` would keep the capacity.
    std::vector<uint32_t>().swap(pixels_);
    opaqueAnswers_.clear();
}

void Texture::setGpuHandle(const void* owner, void* handle, GpuDestroy destroy) {
    // The old copy must go first, while its own destroy function is still stored beside it.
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
