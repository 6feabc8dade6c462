#include "platform/render/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/Texture.h"

namespace platform::sdl {
namespace {

// Our vertices are handed to SDL as they are.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
// Equal sizes alone would let swapped fields through; these offsets pin the order that the
// reinterpret_cast in submitGeometry relies on.
static_assert(offsetof(RenderVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

// A texture's copy in SDL's renderer, made whole-sized and filled a band of rows at a time.
struct GpuCopy {
    SDL_Texture* texture;
    int rows;  // rows copied so far, from the top
};

void destroyGpuTexture(void* handle) {
    auto* copy = static_cast<GpuCopy*>(handle);
    SDL_DestroyTexture(copy->texture);
    delete copy;
}

// Initialises SDL's video on the offscreen driver unless it runs already; true when this
// call did it (and the caller quits it later).
bool startOffscreenVideo() {
    // False has two meanings, video running already or failing to start, so
    // createOffscreenRenderer asks SDL_WasInit again before it makes a window.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // A driver named in the environment is respected; the hint is set only when there is none.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("video cannot start: ") + SDL_GetError());
        return false;
    }
    return true;
}

// On failure this destroys what it made and the duty to quit video stays with the caller; on
// success the SdlRenderer takes over that duty together with the window.
std::unique_ptr<Renderer> createAcceleratedOffscreen(int width, int height, bool quitVideo) {
    SDL_Window* window = SDL_CreateWindow("lantag offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, window, nullptr, quitVideo);
}

std::unique_ptr<Renderer> createSoftwareOffscreen(int width, int height, bool quitVideo) {
    // The software renderer draws straight into a surface: no window at all.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // The renderer writes into the surface but does not own it, so both go to SdlRenderer, which
    // frees the surface after the renderer.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, nullptr, surface, quitVideo);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* ownedWindow, SDL_Surface* ownedSurface, bool quitVideo)
    : renderer_(renderer), ownedWindow_(ownedWindow), ownedSurface_(ownedSurface), quitVideo_(quitVideo) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Pictures this renderer could not hold are refused when they are read (0: no limit).
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        const int w = info.max_texture_width, h = info.max_texture_height;
        // With both limits known the smaller one fits either side: 16384 x 8192 gives 8192. When
        // one is 0 the larger value picks the known one, and 0 x 0 stays 0.
        limitPictureSide(w > 0 && h > 0 ? std::min(w, h) : std::max(w, h));
    }
    // The software renderer copies a frame's own texels only, and an opaque copy without
    // blending writes what blending would (a source alpha of 255 leaves nothing of the
    // destination); GL filters across a frame's edge, so there blending stays on.
    if (backendName() == "software") shortcuts_ = {true, true};
}

SdlRenderer::~SdlRenderer() {
    // Textures go first: SDL_DestroyRenderer frees a renderer's textures itself, and the handles
    // kept on the Texture objects would then dangle. The window or surface follows the renderer
    // that draws into it, and video quits last.
    dropGpuTextures();
    SDL_DestroyRenderer(renderer_);
    if (ownedWindow_) SDL_DestroyWindow(ownedWindow_);
    if (ownedSurface_) SDL_FreeSurface(ownedSurface_);
    if (quitVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer::showFrame() { SDL_RenderPresent(renderer_); }

// SDL does not promise the frame's content after SDL_RenderPresent, so a caller reads a frame
// before presenting it.
bool SdlRenderer::readPixels(std::vector<Color4B>& pixels, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    // The vector gets its full size before the read because SDL writes straight into it, in rows
    // of width * 4 bytes without padding: 40 bytes for a width of 10.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color4B{});
    // ABGR8888 is r, g, b, a in memory order on every machine we build for... except
    // big-endian ones, so ask SDL for the byte order that matches Color4B.
    const Uint32 format = SDL_BYTEORDER == SDL_BIG_ENDIAN ? SDL_PIXELFORMAT_RGBA8888 : SDL_PIXELFORMAT_ABGR8888;
    return SDL_RenderReadPixels(renderer_, nullptr, format, pixels.data(), width * 4) == 0;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<Color4B> pixels;
    int width = 0, height = 0;
    if (!readPixels(pixels, width, height)) return false;
    const Uint32 format = SDL_BYTEORDER == SDL_BIG_ENDIAN ? SDL_PIXELFORMAT_RGBA8888 : SDL_PIXELFORMAT_ABGR8888;
    // The surface borrows the vector's memory, so `pixels` has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, format);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) log::warning("screenshot cannot be written: " + path);
    return saved;
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

bool SdlRenderer::isAccelerated() const {
    SDL_RendererInfo info;
    // `info` starts uninitialised and holds values only after a successful query, so the flags are
    // tested second.
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
}

std::string SdlRenderer::backendName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

void SdlRenderer::clearOutput(Color4B c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::gpuTexture(Texture* texture) {
    // Not (wholly) copied yet: the rest goes now, whatever it costs.
    const int left = texture->height() - rowsCopied(*texture);
    if (left > 0 && !copyRows(*texture, left)) {
        log::warnOnce("gpu:" + texture->fullPath(), std::string("texture cannot be uploaded: ") + SDL_GetError());
        return nullptr;
    }
    return static_cast<GpuCopy*>(texture->gpuHandle(this))->texture;
}

int SdlRenderer::rowsCopied(const Texture& texture) const {
    const auto* copy = static_cast<const GpuCopy*>(texture.gpuHandle(this));
    return copy ? copy->rows : 0;
}

bool SdlRenderer::copyRows(Texture& texture, int rows) {
    if (!texture.pixels()) return false;
    auto* copy = static_cast<GpuCopy*>(texture.gpuHandle(this));
    if (!copy) {
        SDL_Texture* gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             texture.width(), texture.height());
        if (!gpu) return false;
        SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(gpu, SDL_ScaleModeLinear);
        copy = new GpuCopy{gpu, 0};
        texture.setGpuHandle(this, copy, &destroyGpuTexture);
    }
    rows = std::min(rows, texture.height() - copy->rows);
    const SDL_Rect band{0, copy->rows, texture.width(), rows};
    const auto* pixels = static_cast<const uint8_t*>(texture.pixels()) +
                         static_cast<std::size_t>(texture.pitch()) * static_cast<std::size_t>(copy->rows);
    if (rows <= 0 || SDL_UpdateTexture(copy->texture, &band, pixels, texture.pitch()) != 0) return false;
    copy->rows += rows;
    return true;
}

void SdlRenderer::submitGeometry(Texture* texture, const std::vector<RenderVertex>& vertices,
                                 const std::vector<int>& indices, bool opaque) {
    SDL_Texture* gpu = nullptr;
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (texture) {
        gpu = gpuTexture(texture);
        // Without its picture the batch is skipped; gpuTexture has reported the reason.
        if (!gpu) return;
        // Set for each batch, because one picture can be drawn opaque in one batch and blended in
        // the next, and the mode stays on the SDL texture.
        SDL_SetTextureBlendMode(gpu, blend);
    } else {
        // With no texture, SDL_RenderGeometry takes its blend mode from the renderer's draw state
        // instead.
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    if (SDL_RenderGeometry(renderer_, gpu, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size())) != 0) {
        // The whole batch is lost: say so once per picture rather than vanish in silence.
        const std::string picture = texture ? texture->fullPath() : std::string("(untextured)");
        log::warnOnce("geometry:" + picture, "drawing refused for " + (picture.empty() ? "a picture made in memory" : picture) +
                                                 ": " + SDL_GetError());
    }
}

// Null turns clipping off. Otherwise `r` holds x, y, width and height, not two corners: 10, 20,
// 30, 40 lets through x from 10 to 39 and y from 20 to 59.
void SdlRenderer::applyClip(const int* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect rect{r[0], r[1], r[2], r[3]};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::dropGpuTextures() { Texture::dropGpuHandles(this); }

}  // namespace platform::sdl

namespace platform {

std::unique_ptr<Renderer> createOffscreenRenderer(bool accelerated, Size size) {
    // Fractions are cut off, not rounded: 1280.7 gives 1280.
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    std::unique_ptr<Renderer> renderer;
    bool quitVideo = false;
    if (accelerated) {
        quitVideo = sdl::startOffscreenVideo();
        if (SDL_WasInit(SDL_INIT_VIDEO)) renderer = sdl::createAcceleratedOffscreen(width, height, quitVideo);
    }
    // The software renderer needs no video driver at all.
    if (!renderer) renderer = sdl::createSoftwareOffscreen(width, height, quitVideo);
    if (!renderer) {
        log::error(std::string("no offscreen renderer: ") + SDL_GetError());
        // No SdlRenderer exists to quit video later, so it is undone here if this call started it.
        if (quitVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return renderer;
}

std::unique_ptr<Renderer> createWindowRenderer(void* sdlWindow, bool accelerated, bool vsync) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) return nullptr;
    SDL_Renderer* renderer = nullptr;
    if (accelerated) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    // Also reached when the accelerated renderer was asked for and refused; `vsync` has no effect
    // on this one.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log::error(std::string("no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    // No window and no video duty are passed on: both stay with the host, and this object destroys
    // only the renderer.
    return std::make_unique<sdl::SdlRenderer>(renderer, nullptr, nullptr, false);
}

}  // namespace platform
