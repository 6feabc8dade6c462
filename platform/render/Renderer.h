#pragma once
// Drawing the scene graph. A renderer draws what it is handed (a DrawList: the running scene,
// both scenes during a transition) in design coordinates (320 x 480, y up), fitted exactly to its output, with
// full affine transforms and with opacity and tint carried by vertex colours. A frame's quads
// are gathered and handed to the backend when the frame ends: what lies wholly outside the
// output or its clip, or wholly under an opaque quad drawn later, is left out, and quads that
// use the same texture one after another go out in one batch (opaque ones apart, for a backend
// that draws them without blending). What is left out could not have changed a pixel.
//
// The host's loop:
//     renderer->drawFrame(director.drawList());  // the whole frame into the back buffer
//     renderer->savePng("shot.png");  // optional: the frame as it stands
//     renderer->present();            // show it, then copy ahead what scenes to come draw
// When the drawing surface is lost and made again (a phone's GL context), the host calls
// `reloadAllTextures()`: every GPU copy is dropped, pictures go up again from the pixels they
// keep in memory (no file is read for them) and labels render themselves again at their next
// draw.
//
// Nodes draw through the second half of the interface from their `draw`/`visit`.

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/render/DrawList.h"

namespace platform {

class Node;
class Texture;
class TextureCache;

/// One corner of a triangle, in output pixels (the backend's own vertex layout).
struct RenderVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

class Renderer {
public:
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- The host's side ---------------------------------------------------------------------
    /// Draws `list` into the back buffer (black where it draws nothing), then copies a few of
    /// its cache's pictures ahead.
    void drawFrame(const DrawList& list);
    /// For drawing a tree of one's own (tests, tools): clear, draw roots, end.
    void beginFrame(Color4B clear = {0, 0, 0, 255});
    void drawNode(Node& root);
    void endFrame();
    /// Shows the back buffer (a window) or finishes the frame (the offscreen target); then,
    /// for at most `kCopyAheadMicros`, copies into the backend pictures of the texture cache it
    /// does not hold yet, those read ahead for the scene being prepared first, large ones a
    /// band of rows at a time. A picture is otherwise copied (the rest of it) when first drawn.
    void present();
    /// How long copying ahead may take after each frame shown: little enough that no frame
    /// waits for it, enough for a team's atlas in a few frames.
    static constexpr int64_t kCopyAheadMicros = 500;
    /// The clock copies ahead are timed by, in nanoseconds (the steady clock unless a test
    /// gives its own).
    void setCopyClock(std::function<int64_t()> nowNanos) { copyClock_ = std::move(nowNanos); }
    /// What the last copy ahead did: each band as the backend took it (the rows it holds
    /// after the band less those before, their bytes, the time by the copy clock, whether the
    /// band made the picture's copy), and the whole step's time. For tests and benchmarks:
    /// `texture` only tells the bands' pictures apart.
    struct CopyBand {
        const Texture* texture = nullptr;
        int firstRow = 0, rows = 0;
        int64_t bytes = 0;
        int64_t nanos = 0;
        bool made = false;
    };
    struct CopyAheadStep {
        int64_t nanos = 0;
        std::vector<CopyBand> bands;
    };
    const CopyAheadStep& lastCopyAhead() const { return lastCopyAhead_; }
    /// Frames shown so far (calls of `present` that put a picture on screen).
    uint64_t framesShown() const { return framesShown_; }
    /// For a window: a frame that would draw exactly what the last one drew (the same quads of
    /// the same pictures, clips and clear colour, at the same output size) is neither drawn
    /// nor shown, since the picture on screen is already right (a paused game). Off by
    /// default: an offscreen target draws every frame.
    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    /// The next frame is drawn and shown whatever it draws (the window was uncovered or
    /// resized; a lost surface does it too).
    void redrawNextFrame() { redrawNext_ = true; }
    /// Whether the backend holds a whole copy of the texture.
    bool holdsWholeCopyOf(const Texture& texture) const;
    /// The back buffer as it stands, row by row from the top (width x height colours).
    virtual bool readPixels(std::vector<Color4B>& pixels, int& width, int& height) = 0;
    /// Writes the back buffer as it stands to a PNG file; false when it could not.
    virtual bool savePng(const std::string& path) = 0;
    /// Size of the output in pixels (the window's drawable size, or the offscreen target's).
    virtual Size outputSize() const = 0;
    virtual bool isAccelerated() const = 0;
    /// The backend in use ("opengl", "software", ...).
    virtual std::string backendName() const = 0;
    /// The cache whose pictures this renderer draws (not owned; null: none): its pictures are
    /// copied ahead once a frame is shown, and copied again after a lost surface. The director
    /// hands its own to the renderer attached to it.
    void setTextureCache(TextureCache* cache) { cache_ = cache; }
    /// After the drawing surface was lost: drops the GPU copies, so that every picture goes up
    /// again from its pixels in memory when next drawn or copied ahead (only a picture whose
    /// pixels were let go is read again from its file), and has labels render again.
    void reloadAllTextures();

    struct FrameStats {
        int drawCalls = 0;  // batches handed to the backend
        int quads = 0;      // quads handed to the backend
        int culled = 0;     // quads left out: outside the output or its clip, or covered
        int opaque = 0;     // quads drawn without blending
    };
    /// Figures of the last frame ended.
    FrameStats lastFrameStats() const { return last_; }
    /// Whether quads that cannot show are left out and opaque ones drawn without blending
    /// (on by default; off draws every quad blended, for comparing the two).
    void setShortcuts(bool on) { shortcutsOn_ = on; }

    // --- The nodes' side ---------------------------------------------------------------------
    /// A textured quad: `corners` bottom-left, bottom-right, top-left, top-right in the node's
    /// content space, `texCoords` the matching texture coordinates (0..1, v down), `color`
    /// the node's own tint and opacity (the current modulation is applied on top).
    void drawQuad(Texture* texture, const AffineTransform& nodeToWorld, const Vec2 corners[4],
                  const Vec2 texCoords[4], Color4B color);
    /// A rectangle of the node's content space filled with a colour.
    void drawSolidRect(const AffineTransform& nodeToWorld, Rect rect, Color4B color);
    /// Limits drawing to a rectangle in design points (intersected with the clip in force)
    /// until the matching `popClip`.
    void pushClip(Rect designRect);
    void popClip();
    /// Multiplies the opacity and colour of everything drawn until the matching `popTint`
    /// (a menu's and a menu item's look reach their pictures this way).
    void pushTint(uint8_t opacity, Color3B color);
    void popTint();

protected:
    Renderer();
    /// Shows the back buffer or finishes the frame (the backend's part of `present`).
    virtual void showFrame() = 0;
    /// Fills the whole output with a colour.
    virtual void clearOutput(Color4B color) = 0;
    /// Draws indexed triangles with one texture (null: untextured). `opaque`: every pixel they
    /// draw is fully opaque, so blending may be skipped (only asked of a backend whose
    /// `shortcuts()` say it draws opaque batches plainly).
    virtual void submitGeometry(Texture* texture, const std::vector<RenderVertex>& vertices,
                                const std::vector<int>& indices, bool opaque) = 0;
    /// What the backend draws exactly enough for the frame to leave out quads and blending.
    struct Shortcuts {
        /// An atlas frame is sampled only inside its own rectangle (no filtering across its
        /// edge), so an opaque frame hides what lies under it; otherwise only whole opaque
        /// pictures and colours do.
        bool framesSampledInside = false;
        /// Opaque batches are drawn without blending (the same pixels, much faster).
        bool opaqueWithoutBlending = false;
    };
    virtual Shortcuts shortcuts() const { return {}; }
    /// Limits drawing to a rectangle of output pixels (x, y from the top-left, w, h), or lifts
    /// the limit for null.
    virtual void applyClip(const int* pixelRect) = 0;
    /// Frees every GPU copy of a texture this renderer made.
    virtual void dropGpuTextures() = 0;
    /// Rows of the texture the backend holds a copy of, from the top (its height: whole). A
    /// backend that makes no copies ahead of drawing holds every texture whole, and nothing is
    /// copied ahead for it.
    virtual int rowsCopied(const Texture& texture) const;
    /// Copies the texture's next `rows` rows (making its copy, of the whole size, first);
    /// false when it cannot now (quietly: drawing it says why).
    virtual bool copyRows(Texture& /*texture*/, int /*rows*/) { return false; }

private:
    /// Copies pictures of the texture cache ahead of need until `kCopyAheadMicros` are spent.
    void copyAhead();
    /// Copies what is left of one picture, band by band, while the time to `endNanos` allows;
    /// false when it ran out.
    bool copyWithin(Texture& texture, int64_t endNanos);
    /// What bands are expected to cost, learnt from the bands copied: by the byte, and what
    /// making a picture's copy adds to its first band (`made`).
    void learnCopyCost(double bytes, int64_t nanos, bool made);
    std::function<int64_t()> copyClock_;
    TextureCache* cache_ = nullptr;  // not owned
    uint64_t framesShown_ = 0;

    /// What a frame draws, but for its vertices and indices.
    struct Look {
        struct QuadLook {
            uint64_t content;  // the texture's content id, 0 for a colour
            int clip, vertexCount, indexCount;
            bool opaque;
            bool operator==(const QuadLook&) const = default;
        };
        int width = 0, height = 0;
        Color4B clear{0, 0, 0, 0};
        std::vector<QuadLook> quads;
        std::vector<int> clips;  // empty flag and rectangle of each
        bool operator==(const Look&) const = default;
    };
    Look lookOfFrame() const;
    /// Whether the frame gathered draws what the last frame shown drew.
    bool looksAsShown() const;
    void rememberLook();
    struct {
        Look look;
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
    } shown_;
    bool skipUnchanged_ = false;
    bool redrawNext_ = true;
    bool frameUnchanged_ = false;  // the last frame ended was left undrawn
    Color4B clear_{0, 0, 0, 255};
    double copyNanosPerByte_ = 2.0;    // careful first guesses: 500 MB a second,
    double copyMakeNanos_ = 50'000;  // and 50 us to make a copy
    uint64_t bandsCopied_ = 0;       // bands copied ahead so far
    CopyAheadStep lastCopyAhead_;

    struct Tint {
        uint8_t opacity;
        Color3B color;
    };
    struct Clip {
        bool empty;
        int rect[4];   // x, y from the top-left, w, h in output pixels
        int frameClip;  // its index in frameClips_
    };
    /// Output pixels, half open: [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
        bool contains(const PixelBox& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
        PixelBox intersection(const PixelBox& b) const;
        long long area() const { return isEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    };
    /// One quad of the frame, until the frame ends.
    struct Quad {
        Texture* texture;
        int clip;  // index in frameClips_, -1 for none
        int firstVertex, vertexCount, firstIndex, indexCount;
        PixelBox touched;  // every pixel it may change
        PixelBox covered;  // pixels it surely paints opaque (empty when none)
        bool opaque;
    };
    void submitFrame();
    void markHiddenQuads(std::vector<bool>& keep);
    void submitBatch(std::size_t first, std::size_t last, const std::vector<bool>& keep, bool opaque);
    PixelBox clipBox(int clip) const;
    /// The pixels a quad just recorded may touch, and those it surely paints.
    void placeOnOutput(Quad& quad, bool upright) const;
    bool showsOpaque(Texture* texture, const Vec2 texCoords[4], bool wholeTextureOnly) const;
    void visitRoot(Node& root);
    void drawScreenCover(Color3B color, double alpha);
    void drawStatsOverlay();
    Color4B modulated(Color4B color) const;
    void toOutput(Vec2 world, float& x, float& y) const;

    std::vector<Quad> quads_;
    std::vector<RefPtr<Texture>> frameTextures_;  // the frame's textures live until it is drawn
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;  // each quad's from its first vertex
    std::vector<RenderVertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::vector<Tint> tints_;
    std::vector<Clip> clips_;       // the clips in force, innermost last
    std::vector<Clip> frameClips_;  // every clip of the frame
    bool shortcutsOn_ = true;
    double scaleX_ = 1, scaleY_ = 1;
    int outputWidth_ = 0, outputHeight_ = 0;
    FrameStats current_, last_;
    double smoothedFrameSeconds_ = 0;
    int64_t lastFrameMicros_ = -1;
};

/// A hidden target of `size` pixels (the design size by default) drawn on SDL's offscreen
/// video driver, with no display needed; SDL's video is initialised on that driver when it
/// is not yet (and SDL_VIDEODRIVER is not set). `accelerated`: the GL renderer (EGL with
/// Mesa's software GL here), falling back to the software renderer when there is none.
/// Null when no renderer can be made.
std::unique_ptr<Renderer> createOffscreenRenderer(bool accelerated, Size size = {320, 480});

/// A renderer for an existing window, passed as its `SDL_Window*` (the caller keeps the
/// window and destroys it after the renderer). The design area fills the window's drawable
/// size, exact fit. `accelerated`: the GPU renderer if there is one, else software.
std::unique_ptr<Renderer> createWindowRenderer(void* sdlWindow, bool accelerated = true, bool vsync = true);

}  // namespace platform
