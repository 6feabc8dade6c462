#pragma once
// The SDL_Renderer backend: triangles through SDL_RenderGeometry, textures uploaded from their
// CPU pixels the first time they are drawn.

#include <SDL.h>

#include "platform/render/Renderer.h"

namespace platform::sdl {

class SdlRenderer final : public Renderer {
public:
    /// Takes `renderer` (destroyed with this). When `ownedWindow` or `ownedSurface` is given,
    /// it is destroyed too; `quitVideo`: this object initialised SDL's video and quits it.
    SdlRenderer(SDL_Renderer* renderer, SDL_Window* ownedWindow, SDL_Surface* ownedSurface, bool quitVideo);
    ~SdlRenderer() override;

    void present() override;
    bool readPixels(std::vector<Color4B>& pixels, int& width, int& height) override;
    bool savePng(const std::string& path) override;
    Size outputSize() const override;
    bool isAccelerated() const override;
    std::string backendName() const override;

protected:
    void clearOutput(Color4B color) override;
    void submitGeometry(Texture* texture, const std::vector<RenderVertex>& vertices,
                        const std::vector<int>& indices, bool opaque) override;
    Shortcuts shortcuts() const override { return shortcuts_; }
    void applyClip(const int* pixelRect) override;
    void dropGpuTextures() override;
    bool holdsCopyOf(const Texture& texture) const override;
    std::size_t prepareTexture(Texture& texture, std::size_t budgetBytes) override;

private:
    SDL_Texture* gpuTexture(Texture* texture);
    /// The texture's copy made now; null (and SDL's error set) when it cannot be.
    SDL_Texture* makeGpuTexture(Texture& texture);

    SDL_Renderer* renderer_;
    SDL_Window* ownedWindow_;
    SDL_Surface* ownedSurface_;
    bool quitVideo_;
    Shortcuts shortcuts_;
};

}  // namespace platform::sdl
