#pragma once
// Reading picture files into the engine's pixels. One implementation per platform: SDL_image
// on the desktop and the JNI library (resources/sdl/), the browser's own decoder on the web
// (resources/web/). What they share (the largest picture taken) is in PictureFile.cpp.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Decoded pixels: width x height values 0xAARRGGBB (straight alpha), row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

/// The widest and tallest picture taken when no renderer says less: 64 MB of pixels, four times
/// the pack's largest sheet, and what phones' GL ES 2 holds.
inline constexpr int kLargestPictureSide = 4096;

/// The widest and tallest picture taken, in pixels (any thread may ask).
int largestPictureSide();
/// A renderer's largest texture side; the limit becomes the smaller of it and
/// kLargestPictureSide (0 or less: the renderer names none).
void limitPictureSide(int rendererMaxTextureSide);
/// True when a picture of that size may be taken; else false with `why` saying so.
bool pictureSizeAllowed(int width, int height, std::string* why);
/// The width and height a PNG file's header claims, from its first bytes (at least 24);
/// false when they are not a PNG header.
bool pngHeaderSize(const uint8_t* head, std::size_t size, int& width, int& height);
/// False when a chunk of the PNG file claims more bytes than the file has left, or the file
/// ends before its closing chunk: such a file (damaged, or cut short) can keep the PNG reader
/// walking through gigabytes that are not there.
bool pngChunksLieInside(const uint8_t* bytes, std::size_t size);

/// Decodes the picture file at `fullPath`; false when it is missing, not a picture, or larger
/// than `largestPictureSide()` (checked from the header, before any pixel is decoded, where the
/// format allows), with `why` (when given) saying which.
bool decodePictureFile(const std::string& fullPath, Picture& out, std::string* why = nullptr);

}  // namespace platform
