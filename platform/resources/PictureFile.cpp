#include "platform/resources/PictureFile.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

std::atomic<int>& sideLimit() {
    static std::atomic<int> limit{kLargestPictureSide};
    return limit;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

int largestPictureSide() { return sideLimit().load(std::memory_order_relaxed); }

void limitPictureSide(int rendererMaxTextureSide) {
    // A renderer side of 2048 gives 2048; 8192 and 0 both give 4096.
    const int limit = rendererMaxTextureSide > 0 ? std::min(rendererMaxTextureSide, kLargestPictureSide)
                                                 : kLargestPictureSide;
    sideLimit().store(limit, std::memory_order_relaxed);
}

bool pictureSizeAllowed(int width, int height, std::string* why) {
    const int limit = largestPictureSide();
    if (width <= limit && height <= limit) return true;
    if (why) {
        *why = "too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels, at most " +
               std::to_string(limit) + " x " + std::to_string(limit);
    }
    return false;
}

bool pngHeaderSize(const uint8_t* head, std::size_t size, int& width, int& height) {
    // Bytes 0-7 are the signature, 8-11 the chunk length, 12-15 its name, 16-19 the width and
    // 20-23 the height, hence the minimum of 24.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the first chunk, IHDR: its length, its name, width and height.
    if (size < 24 || !std::equal(kSignature, kSignature + 8, head) || !std::equal(head + 12, head + 16, "IHDR")) {
        return false;
    }
    // Clamped before the cast: a larger value would turn negative as an int and pass
    // pictureSizeAllowed().
    const uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
    // PNG allows up to 2^31 - 1 on a side.
    width = static_cast<int>(std::min<uint32_t>(w, 0x7FFFFFFF));
    height = static_cast<int>(std::min<uint32_t>(h, 0x7FFFFFFF));
    return true;
}

bool pngChunksLieInside(const uint8_t* bytes, std::size_t size) {
    // After the signature, chunks: a length, a name, the data, a check sum.
    constexpr std::size_t kSignature = 8, kChunkHead = 8;
    std::size_t at = kSignature;
    while (at + kChunkHead <= size) {
        const uint32_t length = bigEndian32(bytes + at);
        if (length > size - at - kChunkHead) return false;
        if (std::equal(bytes + at + 4, bytes + at + 8, "IEND")) return true;
        at += kChunkHead + length + 4;
    }
    // Ended before its last chunk: the reader would go on reading what is not there.
    return false;
}

}  // namespace platform
