#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/resources/Texture.h"
#include "platform/resources/TextureCache.h"

namespace platform {
namespace {

uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

uint8_t alphaOf(double fraction) {
    return static_cast<uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

// Digits of the frame-rate overlay, 3 x 5 cells, one row of bits per line from the top.
constexpr uint8_t kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

int64_t nowMicros() {
    // Only for the overlay's display of how fast frames are drawn; no game logic reads it.
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// --- Frames ----------------------------------------------------------------------------------

void Renderer::drawFrame() {
    beginFrame();
    Director* director = Director::current();
    if (director) {
        if (const Director::TransitionState* t = director->activeTransition()) {
            const double p = std::clamp(t->progress, 0.0, 1.0);
            if (t->transition.kind == Transition::Kind::FadeThroughColor) {
                // The old scene fades into the colour, then the new one comes out of it.
                Scene* shown = p < 0.5 ? t->outgoing : t->incoming;
                if (shown) visitRoot(*shown);
                drawScreenCover(t->transition.color, p < 0.5 ? p * 2 : (1 - p) * 2);
            } else {
                if (t->outgoing) visitRoot(*t->outgoing);
                if (t->incoming) {
                    pushTint(alphaOf(t->transition.kind == Transition::Kind::CrossFade ? p : 1.0),
                             Color3B::white());
                    visitRoot(*t->incoming);
                    popTint();
                }
            }
        } else if (Scene* scene = director->runningScene()) {
            visitRoot(*scene);
        }
        if (director->isDisplayingStats()) drawStatsOverlay();
    }
    endFrame();
}

void Renderer::beginFrame(Color4B clear) {
    const Size out = outputSize();
    scaleX_ = out.width / Director::kDesignSize.width;
    scaleY_ = out.height / Director::kDesignSize.height;
    current_ = {};
    batchTexture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    tints_.assign(1, Tint{255, Color3B::white()});
    clips_.clear();
    applyClip(nullptr);
    clearOutput(clear);
}

void Renderer::drawNode(Node& root) { visitRoot(root); }

void Renderer::endFrame() {
    flush();
    if (!clips_.empty()) {
        clips_.clear();
        applyClip(nullptr);
    }
    last_ = current_;
    const int64_t now = nowMicros();
    if (lastFrameMicros_ >= 0) {
        const double seconds = static_cast<double>(now - lastFrameMicros_) / 1e6;
        smoothedFrameSeconds_ = smoothedFrameSeconds_ == 0 ? seconds : smoothedFrameSeconds_ * 0.9 + seconds * 0.1;
    }
    lastFrameMicros_ = now;
}

void Renderer::visitRoot(Node& root) { root.visit(*this, AffineTransform::identity()); }

void Renderer::reloadAllTextures() {
    dropGpuTextures();
    if (Director* director = Director::current()) {
        try {
            director->textureCache().reloadAllTextures();
        } catch (const std::logic_error&) {
            // No texture cache attached: nothing to read again.
        }
    }
    Texture::bumpSurfaceGeneration();
}

// --- Geometry ----------------------------------------------------------------------------------

void Renderer::toOutput(Vec2 world, float& x, float& y) const {
    x = static_cast<float>(world.x * scaleX_);
    y = static_cast<float>((Director::kDesignSize.height - world.y) * scaleY_);
}

Color4B Renderer::modulated(Color4B c) const {
    const Tint& t = tints_.empty() ? Tint{255, Color3B::white()} : tints_.back();
    return {multiply(c.r, t.color.r), multiply(c.g, t.color.g), multiply(c.b, t.color.b), multiply(c.a, t.opacity)};
}

void Renderer::drawQuad(Texture* texture, const AffineTransform& nodeToWorld, const Vec2 corners[4],
                        const Vec2 texCoords[4], Color4B color) {
    const Color4B c = modulated(color);
    if (c.a == 0 || (!clips_.empty() && clips_.back().empty)) return;
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    const int base = static_cast<int>(vertices_.size());
    auto addVertex = [&](Vec2 corner, Vec2 uv) {
        RenderVertex v{};
        toOutput(nodeToWorld.apply(corner), v.x, v.y);
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        v.u = static_cast<float>(uv.x);
        v.v = static_cast<float>(uv.y);
        vertices_.push_back(v);
    };
    for (int i = 0; i < 4; ++i) addVertex(corners[i], texCoords[i]);
    // Corners: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
    if (texCoords[0].x == texCoords[2].x) {
        for (int i : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + i);
    } else {
        // The texture runs across the quad (a frame stored turned). SDL's software renderer
        // takes two triangles forming an upright rectangle for a plain copy, which cannot
        // turn the picture; four triangles around the centre keep it from doing so.
        addVertex((corners[0] + corners[3]) * 0.5, (texCoords[0] + texCoords[3]) * 0.5);
        for (int i : {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4}) indices_.push_back(base + i);
    }
    ++current_.quads;
}

void Renderer::drawSolidRect(const AffineTransform& nodeToWorld, Rect rect, Color4B color) {
    const Vec2 corners[4] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()},
                             {rect.minX(), rect.maxY()}, {rect.maxX(), rect.maxY()}};
    const Vec2 texCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawQuad(nullptr, nodeToWorld, corners, texCoords, color);
}

void Renderer::flush() {
    if (indices_.empty()) return;
    submitGeometry(batchTexture_, vertices_, indices_);
    ++current_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

// --- Clip and tint -----------------------------------------------------------------------------

void Renderer::pushClip(Rect r) {
    flush();
    const double h = Director::kDesignSize.height;
    int x0 = static_cast<int>(std::lround(r.minX() * scaleX_));
    int x1 = static_cast<int>(std::lround(r.maxX() * scaleX_));
    int y0 = static_cast<int>(std::lround((h - r.maxY()) * scaleY_));
    int y1 = static_cast<int>(std::lround((h - r.minY()) * scaleY_));
    if (!clips_.empty()) {
        const Clip& outer = clips_.back();
        x0 = std::max(x0, outer.rect[0]);
        y0 = std::max(y0, outer.rect[1]);
        x1 = std::min(x1, outer.rect[0] + outer.rect[2]);
        y1 = std::min(y1, outer.rect[1] + outer.rect[3]);
    }
    Clip clip{x1 <= x0 || y1 <= y0, {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}};
    clips_.push_back(clip);
    if (!clip.empty) applyClip(clip.rect);
}

void Renderer::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    if (clips_.empty()) {
        applyClip(nullptr);
    } else if (!clips_.back().empty) {
        applyClip(clips_.back().rect);
    }
}

void Renderer::pushTint(uint8_t opacity, Color3B color) {
    const Tint top = tints_.empty() ? Tint{255, Color3B::white()} : tints_.back();
    tints_.push_back({multiply(top.opacity, opacity),
                      {multiply(top.color.r, color.r), multiply(top.color.g, color.g), multiply(top.color.b, color.b)}});
}

void Renderer::popTint() {
    if (tints_.size() > 1) tints_.pop_back();
}

// --- Overlays ------------------------------------------------------------------------------------

void Renderer::drawScreenCover(Color3B color, double alpha) {
    const Size design = Director::kDesignSize;
    drawSolidRect(AffineTransform::identity(), {0, 0, design.width, design.height},
                  {color.r, color.g, color.b, alphaOf(alpha)});
}

void Renderer::drawStatsOverlay() {
    // Frames per second and the batches of the frame so far, as blocky digits at the bottom left.
    const int fps = smoothedFrameSeconds_ > 0 ? static_cast<int>(std::lround(1.0 / smoothedFrameSeconds_)) : 0;
    const std::string text = std::to_string(std::min(fps, 999)) + " " + std::to_string(current_.drawCalls);
    constexpr double kCell = 2, kDigitWidth = 4 * kCell;
    const AffineTransform id = AffineTransform::identity();
    drawSolidRect(id, {0, 0, kDigitWidth * static_cast<double>(text.size()) + kCell, 7 * kCell}, {0, 0, 0, 160});
    double x = kCell;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            const uint8_t* rows = kDigitRows[ch - '0'];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (rows[row] & (4 >> col)) {
                        drawSolidRect(id, {x + col * kCell, kCell + (4 - row) * kCell, kCell, kCell}, {255, 255, 0, 255});
                    }
                }
            }
        }
        x += kDigitWidth;
    }
}

}  // namespace platform
