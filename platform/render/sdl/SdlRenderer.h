#pragma once
// The SDL_Renderer backend: triangles through SDL_RenderGeometry, textures copied from their
// CPU pixels ahead of need a band of rows at a time (SDL_UpdateTexture on a part of a texture
// made whole-sized), the rest when they are first drawn.

#include <SDL.h>

#include "platform/render/Renderer.h"

namespace platform::sdl {

class SdlRenderer final : public Renderer {
public:
    /// Takes `renderer` (destroyed with this). When `ownedWindow` or `ownedSurface` is given,
    /// it is destroyed too; `quitVideo`: this object initialised SDL's video and quits it.
    SdlRenderer(SDL_Renderer* renderer, SDL_Window* ownedWindow, SDL_Surface* ownedSurface, bool quitVideo);
    ~SdlRenderer() override;

    bool readPixels(std::vector<Color4B>& pixels, int& width, int& height) override;
    bool savePng(const std::string& path) override;
    Size outputSize() const override;
    bool isAccelerated() const override;
    std::string backendName() const override;

protected:
    void showFrame() override;
    void clearOutput(Color4B color) override;
    void submitGeometry(Texture* texture, const std::vector<RenderVertex>& vertices,
                        const std::vector<int>& indices, bool opaque) override;
    Shortcuts shortcuts() const override { return shortcuts_; }
    void applyClip(const int* pixelRect) override;
    void dropGpuTextures() override;
    int rowsCopied(const Texture& texture) const override;
    bool copyRows(Texture& texture, int rows) override;

private:
    /// The texture's whole copy (what is not copied yet copied now); null (and SDL's error
    /// set) when it cannot be made.
    SDL_Texture* gpuTexture(Texture* texture);

    SDL_Renderer* renderer_;
    SDL_Window* ownedWindow_;
    SDL_Surface* ownedSurface_;
    bool quitVideo_;
    Shortcuts shortcuts_;
};

}  // namespace platform::sdl
