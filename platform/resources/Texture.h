#pragma once
// A picture in memory. The pixels stay on the CPU (32-bit ARGB, straight alpha), so sizes,
// frames and labels work without any renderer; a renderer keeps its own GPU copy, made when
// the texture is first drawn and dropped when the drawing surface is lost.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

struct Picture;

class Texture : public Ref {
public:
    /// Loads a picture file (a full path); null when it is missing, not a picture or too
    /// large, with `why` (when given) saying which.
    static Texture* createFromFile(const std::string& fullPath, std::string* why = nullptr);
    /// A texture of `fullPath` from pixels decoded elsewhere (the texture cache's worker
    /// decodes ahead with `decodePictureFile`); null for an empty picture.
    static Texture* createFromPicture(Picture&& picture, const std::string& fullPath);
    /// A picture from 32-bit pixels 0xAARRGGBB, row by row from the top.
    static Texture* createFromPixels(int width, int height, const uint32_t* argb);
    /// The same, taking the pixels over (width x height of them); null when they do not fit.
    static Texture* createFromPixels(int width, int height, std::vector<uint32_t> argb);
    /// The 16 x 16 magenta and black checker shown in place of a picture or frame that is missing.
    static Texture* createPlaceholder();

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {static_cast<double>(width_), static_cast<double>(height_)}; }
    /// The file the pixels came from ("" for pictures made in memory, such as labels).
    const std::string& fullPath() const { return fullPath_; }
    /// The pixels, for renderers that upload them themselves: rows from the top, `pitch()`
    /// bytes apart, each pixel a 32-bit 0xAARRGGBB value, straight alpha (null when there are
    /// none).
    const void* pixels() const;
    int pitch() const;
    /// The colour of one pixel (x from the left, y from the top); transparent black outside.
    Color4B pixelAt(int x, int y) const;
    /// Whether every pixel of the rectangle [x0, x1) x [y0, y1) (cut to the picture) is fully
    /// opaque. Remembered for the rectangles asked about.
    bool isOpaque(int x0, int y0, int x1, int y1) const;
    /// Reads the pixels again from the file (nothing for pictures made in memory); false
    /// when the file can no longer be read, in which case the old pixels stay.
    bool reloadFromFile();
    /// Lets the pixels go, keeping the size (for an engine that never draws): `pixels()` is
    /// null from now on and every pixel reads transparent.
    void releasePixels();

    // --- For renderers: the GPU copy of one renderer at a time ------------------------------
    using GpuDestroy = void (*)(void* handle);
    /// The GPU copy made by `owner`, or null.
    void* gpuHandle(const void* owner) const { return owner == gpuOwner_ ? gpuHandle_ : nullptr; }
    /// Keeps a GPU copy (destroying the previous one); `destroy` frees it later.
    void setGpuHandle(const void* owner, void* handle, GpuDestroy destroy);
    /// Frees this texture's GPU copy.
    void dropGpuHandle();
    /// Frees the GPU copies `owner` made of every live texture (the surface was lost, or the
    /// renderer goes away).
    static void dropGpuHandles(const void* owner);
    /// Counts the times the drawing surface was lost; pictures made in memory (labels) compare
    /// it with the value they were made at and make themselves again.
    static uint64_t surfaceGeneration();
    static void bumpSurfaceGeneration();
    /// Different for every texture made, and again whenever its pixels are read again: two
    /// draws of the same id drew the same pixels (an address can be a new texture's).
    uint64_t contentId() const { return contentId_; }

protected:
    Texture(int width, int height, std::vector<uint32_t> argb, std::string fullPath);
    ~Texture() override;
    bool init() { return width_ > 0 && height_ > 0; }
    template <class T, class... A>
    friend T* make(A&&...);

private:
    struct OpaqueAnswer {
        int x0, y0, x1, y1;
        bool opaque;
    };
    std::vector<uint32_t> pixels_;
    mutable std::vector<OpaqueAnswer> opaqueAnswers_;
    std::string fullPath_;
    int width_ = 0;
    int height_ = 0;
    void* gpuHandle_ = nullptr;
    const void* gpuOwner_ = nullptr;
    GpuDestroy gpuDestroy_ = nullptr;
    uint64_t contentId_;
};

}  // namespace platform
