#pragma once
// The OpenGL ES 2.0 backend: draws into whatever GL context is current on the calling thread
// and into the framebuffer bound there (a phone's GL view, a browser's WebGL canvas, an EGL
// pbuffer in the tests). It keeps to what GL ES 2.0 and WebGL 1 both have: one shader pair in
// GLSL ES 1.00, one streamed vertex buffer and one index buffer, 16-bit indices, textures
// uploaded from the engine's CPU copy of their pixels.
//
// Every batch is a run of quads: the index buffer is made once per context for the most quads
// one draw reaches, and the frame's vertices are kept until the frame is finished (`present`,
// `readPixels`), then go up in one upload and are drawn batch by batch. A picture goes up
// when it is first drawn, or ahead of that a band of rows at a time (`uploadAhead`: after each
// frame finished, the pictures of the texture cache not up yet go up by bands for as long as
// the renderer's time for copies ahead allows), so that big pictures are spread over the
// frames before a scene shows them.
//
// A phone loses its GL context when the application goes away for a while; every GL name
// then means nothing. `contextRecreated()` forgets them (never deleting them: in the new
// context they may name something else) and makes the renderer's own objects again; pictures
// go up again from their CPU copies the next time they are drawn.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/render/Renderer.h"

namespace platform::gles2 {

class Gles2Renderer final : public Renderer {
public:
    /// Needs a current GL ES 2 context; `outputSize`: the surface's size in pixels. Throws
    /// std::runtime_error when the shaders cannot be made there.
    explicit Gles2Renderer(Size outputSize);
    ~Gles2Renderer() override;

    /// The surface changed size: the design area fills the new size, exact fit.
    void setOutputSize(Size size);
    /// The GL context was lost and a new one is current now (see above).
    void contextRecreated();

    /// Uploads part of a picture not yet on the GPU, at most about `budgetBytes` of it (at
    /// least one row); returns the bytes uploaded (0: it was there already or has no pixels).
    std::size_t uploadAhead(Texture* texture, std::size_t budgetBytes);
    /// True when `texture` is wholly on the GPU in this context.
    bool isUploaded(const Texture* texture) const;

    bool readPixels(std::vector<Color4B>& pixels, int& width, int& height) override;
    bool savePng(const std::string& path) override;
    Size outputSize() const override { return size_; }
    bool isAccelerated() const override { return true; }
    std::string backendName() const override { return "gles2"; }

protected:
    /// Finishes the frame's GL commands (the host swaps the buffers).
    void showFrame() override;
    void clearOutput(Color4B color) override;
    void submitGeometry(Texture* texture, const std::vector<RenderVertex>& vertices,
                        const std::vector<int>& indices, bool opaque) override;
    void applyClip(const int* pixelRect) override;
    void dropGpuTextures() override;
    int rowsCopied(const Texture& texture) const override;
    bool copyRows(Texture& texture, int rows) override;

private:
    struct GlObjects;
    /// A batch of quads with one texture, or a change of the clip, in the order drawn.
    struct Command {
        unsigned texture = 0;  // 0: a clip command
        std::size_t firstVertex = 0;
        std::size_t quads = 0;
        bool clipped = false;
        int clip[4] = {};
    };
    /// The GL name of a texture's picture in this context, uploading what is not up yet; 0
    /// when it has no pixels.
    unsigned gpuTexture(Texture* texture);
    void bindState();
    /// Uploads the frame's vertices and draws its commands.
    void flushFrame();
    void checkErrors(const char* where);
    /// Takes the context's largest texture side as the largest picture read.
    void limitPictureSideToContext();

    Size size_;
    std::unique_ptr<GlObjects> gl_;
    std::vector<RenderVertex> frameVertices_;  // four a quad
    std::vector<Command> commands_;
};

}  // namespace platform::gles2
