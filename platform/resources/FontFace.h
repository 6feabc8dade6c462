#pragma once
// Open fonts, by file and size, shared by every label (engine internal). One implementation
// per platform: SDL_ttf on the desktop and the JNI library (resources/sdl/), the browser's
// canvas text on the web (resources/web/).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fonts {

/// A font opened at one pixel size.
class Face {
public:
    virtual ~Face() = default;
    /// False when the face cannot lay out this text at all (a file damaged inside).
    virtual bool canLayOut(const std::string& text) = 0;
    /// Width of one line of text in pixels.
    virtual int lineWidth(const std::string& line) = 0;
    /// Distance in pixels from the top of one line to the top of the next.
    virtual int lineSkip() = 0;
    /// Draws one line in white with its top-left corner at (x, top) into `canvas` (width x
    /// height pixels 0xAARRGGBB, row by row from the top), laid over what is there; what falls
    /// outside is cut off.
    virtual void drawLine(const std::string& line, int x, int top, std::vector<uint32_t>& canvas, int width,
                          int height) = 0;
};

/// The font file (found through FileUtils::fullPathForFont) opened at `pointSize`; opened
/// once and kept for the process. Null, with one warning naming the file, when it is not
/// found; a file that cannot be read (damaged) warns once and gives the fallback face.
Face* open(const std::string& file, int pointSize);

/// The face that stands in for a damaged font (one of the build's own dependencies), or
/// null where the build has none.
Face* fallback(int pointSize);

/// A face read from a font file's bytes, kept by the caller and by no cache; null when the
/// bytes are no font that can be opened (the fuzz target of the font reader uses it).
std::unique_ptr<Face> faceFromBytes(std::string bytes, int pointSize);

/// Lays white coverage `alpha` (0..255) over the canvas pixel `dst`: the result is white, its
/// alpha what blending the two would cover.
inline uint32_t layOverWhite(uint32_t dst, uint32_t alpha) {
    const uint32_t below = dst >> 24;
    const uint32_t covered = alpha + below * (255 - alpha) / 255;
    return (covered << 24) | 0x00FFFFFFu;
}

}  // namespace platform::fonts
