#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "platform/core/Node.h"
#include "platform/resources/Texture.h"
#include "platform/resources/TextureCache.h"

namespace platform {
namespace {

// Multiplies two fractions stored as 0..255, rounding to nearest. 255 leaves the other value
// unchanged, and 128 by 128 gives (16384 + 127) / 255 = 64.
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

Renderer::Renderer()
    : copyClock_([] {
          using namespace std::chrono;
          return static_cast<int64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
      }) {}
Renderer::~Renderer() = default;

// --- Frames ----------------------------------------------------------------------------------

void Renderer::drawFrame(const DrawList& list) {
    beginFrame();
    for (const DrawList::Root& root : list.roots) {
        if (root.fade) pushTint(*root.fade, Color3B::white());
        visitRoot(*root.node);
        if (root.fade) popTint();
    }
    if (list.cover) drawScreenCover(list.cover->color, list.cover->amount);
    if (list.stats) drawStatsOverlay();
    endFrame();
}

void Renderer::present() {
    if (!frameUnchanged_) {
        showFrame();
        ++framesShown_;
    }
    copyAhead();
}

int Renderer::rowsCopied(const Texture& texture) const { return texture.height(); }

bool Renderer::holdsWholeCopyOf(const Texture& texture) const { return rowsCopied(texture) >= texture.height(); }

namespace {
constexpr double kForgetSlowMeasure = 0.8;  // kept of an estimate that let nothing in
}  // namespace

void Renderer::copyAhead() {
    // Pictures loaded for the next scene are copied a little after each frame shown while
    // this one runs, rather than all of them in the next scene's first frame (a copy of a
    // team's atlas takes more than half a millisecond).
    lastCopyAhead_.bands.clear();
    lastCopyAhead_.nanos = 0;
    if (!cache_) return;
    const int64_t start = copyClock_();
    const int64_t end = start + kCopyAheadMicros * 1000;
    const uint64_t bandsBefore = bandsCopied_;
    bool outOfTime = false;
    cache_->forEachTextureByNeed([&](Texture& texture) {
        outOfTime = !(!texture.pixels() || holdsWholeCopyOf(texture) || copyWithin(texture, end));
        return !outOfTime;
    });
    // Not one band fitted: what making a copy costs is forgotten a little each time, so that
    // one slow measure (the backend's first copy, which sets it up) stops no copy for good.
    if (outOfTime && bandsCopied_ == bandsBefore) copyMakeNanos_ *= kForgetSlowMeasure;
    lastCopyAhead_.nanos = copyClock_() - start;
}

bool Renderer::copyWithin(Texture& texture, int64_t endNanos) {
    const double rowBytes = texture.width() * 4.0;
    for (int done = rowsCopied(texture); done < texture.height(); done = rowsCopied(texture)) {
        const double making = done == 0 ? copyMakeNanos_ : 0;  // the first band makes the copy too
        const int64_t now = copyClock_();
        const double fit = (static_cast<double>(endNanos - now) - making) / (rowBytes * copyNanosPerByte_);
        const int rows = static_cast<int>(std::min<double>(texture.height() - done, fit));
        if (rows < 1) {
            // One row costs more than a whole step by the rate one slow band set (the system
            // took the core in the middle of it): forgotten a little, or no band fits again.
            if (rowBytes * copyNanosPerByte_ > kCopyAheadMicros * 1000.0) copyNanosPerByte_ *= kForgetSlowMeasure;
            return false;
        }
        if (!copyRows(texture, rows)) return true;  // not now: it is tried again later
        const int64_t nanos = copyClock_() - now;
        ++bandsCopied_;
        const int taken = rowsCopied(texture) - done;
        lastCopyAhead_.bands.push_back({&texture, done, taken, static_cast<int64_t>(taken * rowBytes), nanos, done == 0});
        learnCopyCost(rows * rowBytes, nanos, done == 0);
    }
    return true;
}

void Renderer::learnCopyCost(double bytes, int64_t nanos, bool made) {
    // A slower measure counts at once, a faster one a little at a time.
    const auto learn = [](double& estimate, double measured) {
        estimate = measured > estimate ? measured : estimate * 0.8 + measured * 0.2;
    };
    constexpr double kFastest = 0.02;  // 50 GB a second: below that a measure is noise
    if (made) {
        learn(copyMakeNanos_, std::max(0.0, static_cast<double>(nanos) - bytes * copyNanosPerByte_));
    } else {
        learn(copyNanosPerByte_, std::max(kFastest, static_cast<double>(nanos) / bytes));
    }
}

void Renderer::beginFrame(Color4B clear) {
    const Size out = outputSize();
    scaleX_ = out.width / kDesignSize.width;
    scaleY_ = out.height / kDesignSize.height;
    outputWidth_ = static_cast<int>(out.width);
    outputHeight_ = static_cast<int>(out.height);
    current_ = {};
    quads_.clear();
    frameTextures_.clear();
    vertices_.clear();
    indices_.clear();
    tints_.assign(1, Tint{255, Color3B::white()});
    clips_.clear();
    frameClips_.clear();
    clear_ = clear;  // the backend clears when the frame is handed to it
}

void Renderer::drawNode(Node& root) { visitRoot(root); }

void Renderer::endFrame() {
    frameUnchanged_ = skipUnchanged_ && !redrawNext_ && looksAsShown();
    if (frameUnchanged_) {
        quads_.clear();
        frameTextures_.clear();
    } else {
        rememberLook();
        redrawNext_ = false;
        applyClip(nullptr);
        clearOutput(clear_);
        submitFrame();
    }
    clips_.clear();
    last_ = current_;
    const int64_t now = nowMicros();
    if (lastFrameMicros_ >= 0) {
        const double seconds = static_cast<double>(now - lastFrameMicros_) / 1e6;
        smoothedFrameSeconds_ = smoothedFrameSeconds_ == 0 ? seconds : smoothedFrameSeconds_ * 0.9 + seconds * 0.1;
    }
    lastFrameMicros_ = now;
}

// --- Frames that change nothing ----------------------------------------------------------------

Renderer::Look Renderer::lookOfFrame() const {
    Look look;
    look.width = outputWidth_;
    look.height = outputHeight_;
    look.clear = clear_;
    look.quads.reserve(quads_.size());
    for (const Quad& q : quads_) {
        look.quads.push_back({q.texture ? q.texture->contentId() : 0, q.clip, q.vertexCount, q.indexCount, q.opaque});
    }
    for (const Clip& c : frameClips_) {
        look.clips.insert(look.clips.end(), {c.empty ? 1 : 0, c.rect[0], c.rect[1], c.rect[2], c.rect[3]});
    }
    return look;
}

bool Renderer::looksAsShown() const {
    const Look look = lookOfFrame();
    const auto sameVertex = [](const RenderVertex& a, const RenderVertex& b) {
        return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.u == b.u &&
               a.v == b.v;
    };
    return look == shown_.look && indices_ == shown_.indices &&
           std::equal(vertices_.begin(), vertices_.end(), shown_.vertices.begin(), shown_.vertices.end(), sameVertex);
}

void Renderer::rememberLook() {
    if (!skipUnchanged_) return;
    shown_.look = lookOfFrame();
    shown_.vertices = vertices_;
    shown_.indices = indices_;
}

void Renderer::visitRoot(Node& root) { root.visit(*this, AffineTransform::identity()); }

void Renderer::reloadAllTextures() {
    redrawNext_ = true;
    dropGpuTextures();
    if (cache_) cache_->reloadReleasedTextures();
    Texture::bumpSurfaceGeneration();
}

// --- Geometry ----------------------------------------------------------------------------------

void Renderer::toOutput(Vec2 world, float& x, float& y) const {
    x = static_cast<float>(world.x * scaleX_);
    y = static_cast<float>((kDesignSize.height - world.y) * scaleY_);
}

// The top of the stack already holds the product of the enclosing tints, so a single
// multiplication applies them all.
Color4B Renderer::modulated(Color4B c) const {
    const Tint& t = tints_.empty() ? Tint{255, Color3B::white()} : tints_.back();
    return {multiply(c.r, t.color.r), multiply(c.g, t.color.g), multiply(c.b, t.color.b), multiply(c.a, t.opacity)};
}

namespace {

// Within this of a whole pixel, an edge is taken as lying on it.
constexpr float kOnPixel = 1e-3f;

// Absorbs the small float errors left by transforms and scaling, so that 10.0005 still counts as
// 10.
bool onPixel(float v) { return std::fabs(v - std::round(v)) < kOnPixel; }

// The first pixel column (or row) an edge at `v` may reach, and the one past the last.
int firstReached(float v) { return onPixel(v) ? static_cast<int>(std::lround(v)) : static_cast<int>(std::floor(v)) - 1; }
int pastReached(float v) { return onPixel(v) ? static_cast<int>(std::lround(v)) : static_cast<int>(std::ceil(v)) + 1; }
// The first pixel an edge at `v` surely paints, and the one past the last.
int firstPainted(float v) { return onPixel(v) ? static_cast<int>(std::lround(v)) : static_cast<int>(std::ceil(v)) + 1; }
// Reached bounds err outwards and painted bounds inwards, so doubt about the backend's rounding
// can only keep a quad, not lose one. For v = 10.4 the reached pair is 9 and 12, the painted pair
// 12 and 9; for v = 10 all four give 10.
int pastPainted(float v) { return onPixel(v) ? static_cast<int>(std::lround(v)) : static_cast<int>(std::floor(v)) - 1; }

}  // namespace

// Boxes that do not overlap give a box whose ends are crossed. isEmpty and area both treat that as
// empty.
Renderer::PixelBox Renderer::PixelBox::intersection(const PixelBox& b) const {
    return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
}

Renderer::PixelBox Renderer::clipBox(int clip) const {
    const PixelBox box{0, 0, outputWidth_, outputHeight_};
    if (clip < 0) return box;
    const int* r = frameClips_[static_cast<std::size_t>(clip)].rect;
    // Clip rectangles are not cut to the output when pushed, so that happens here, after width and
    // height are turned into end positions.
    return box.intersection({r[0], r[1], r[0] + r[2], r[1] + r[3]});
}

bool Renderer::showsOpaque(Texture* texture, const Vec2 texCoords[4], bool wholeTextureOnly) const {
    double u0 = texCoords[0].x, u1 = u0, v0 = texCoords[0].y, v1 = v0;
    for (int i = 1; i < 4; ++i) {
        u0 = std::min(u0, texCoords[i].x);
        u1 = std::max(u1, texCoords[i].x);
        v0 = std::min(v0, texCoords[i].y);
        v1 = std::max(v1, texCoords[i].y);
    }
    const int w = texture->width(), h = texture->height();
    const bool whole = u0 <= 0 && v0 <= 0 && u1 >= 1 && v1 >= 1;
    // Coordinates that span the whole texture need no margin, since there is no neighbouring frame
    // to read from. Otherwise a frame from u 0.25 to 0.5 of a 256-pixel texture is tested over
    // columns 63 to 129.
    if (whole) return texture->isOpaque(0, 0, w, h);
    if (wholeTextureOnly) return false;
    // A frame's texels, with one more all round: the backend's rounding of the texture
    // coordinates may reach that far.
    return texture->isOpaque(static_cast<int>(std::floor(u0 * w)) - 1, static_cast<int>(std::floor(v0 * h)) - 1,
                             static_cast<int>(std::ceil(u1 * w)) + 1, static_cast<int>(std::ceil(v1 * h)) + 1);
}

void Renderer::placeOnOutput(Quad& quad, bool upright) const {
    const RenderVertex* v = &vertices_[static_cast<std::size_t>(quad.firstVertex)];
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    // The first four vertices are the corners. The centre vertex of a turned frame lies between
    // them and cannot widen the bounds.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    // An upright rectangle on the output with the texture upright in it: a plain copy.
    const bool plainCopy = upright && v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x;
    const PixelBox clip = clipBox(quad.clip);
    if (plainCopy) {
        quad.touched = PixelBox{firstReached(x0), firstReached(y0), pastReached(x1), pastReached(y1)}.intersection(clip);
    } else {
        // Rotated or skewed quads get a pixel of margin even where a corner falls on a whole
        // pixel.
        quad.touched = PixelBox{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                                static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1}
                           .intersection(clip);
    }
    // A plain copy of an opaque picture paints every pixel inside its edges; what is drawn as
    // triangles is not counted on.
    if (quad.opaque && plainCopy) {
        // Otherwise `covered` keeps its empty default, and the quad is never used to hide others.
        quad.covered = PixelBox{firstPainted(x0), firstPainted(y0), pastPainted(x1), pastPainted(y1)}.intersection(clip);
    }
}

void Renderer::drawQuad(Texture* texture, const AffineTransform& nodeToWorld, const Vec2 corners[4],
                        const Vec2 texCoords[4], Color4B color) {
    const Color4B c = modulated(color);
    // Quads that cannot show are dropped before recording, so they do not appear in the culled
    // count.
    if (c.a == 0 || (!clips_.empty() && clips_.back().empty)) return;
    const Shortcuts allowed = shortcuts();
    Quad quad{};
    quad.texture = texture;
    // The clip's position in the frame's list is stored because the clip stack will have been
    // popped by the time the quad is submitted.
    quad.clip = clips_.empty() ? -1 : clips_.back().frameClip;
    quad.firstVertex = static_cast<int>(vertices_.size());
    quad.firstIndex = static_cast<int>(indices_.size());
    // Holds a reference until the frame is submitted, in case a node lets go of its texture before
    // then. A run of quads with one texture adds a single entry.
    if (texture && (frameTextures_.empty() || frameTextures_.back().get() != texture)) frameTextures_.emplace_back(texture);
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
    const bool upright = texCoords[0].x == texCoords[2].x;
    // Equal u at bottom-left and top-left means u runs along the bottom edge, so the picture is
    // not stored turned.
    if (upright) {
        indices_.insert(indices_.end(), {0, 1, 2, 2, 1, 3});
    } else {
        // The texture runs across the quad (a frame stored turned). SDL's software renderer
        // takes two triangles forming an upright rectangle for a plain copy, which cannot
        // turn the picture; four triangles around the centre keep it from doing so.
        addVertex((corners[0] + corners[3]) * 0.5, (texCoords[0] + texCoords[3]) * 0.5);
        indices_.insert(indices_.end(), {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4});
    }
    quad.vertexCount = static_cast<int>(vertices_.size()) - quad.firstVertex;
    quad.indexCount = static_cast<int>(indices_.size()) - quad.firstIndex;

    // Alpha is tested after tinting, so a faded parent makes an opaque picture blend.
    // placeOnOutput reads this flag and the stored vertices, so it has to follow both.
    quad.opaque = c.a == 255 && (!texture || showsOpaque(texture, texCoords, !allowed.framesSampledInside));
    placeOnOutput(quad, upright);
    quads_.push_back(quad);
}

void Renderer::drawSolidRect(const AffineTransform& nodeToWorld, Rect rect, Color4B color) {
    const Vec2 corners[4] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()},
                             {rect.minX(), rect.maxY()}, {rect.maxX(), rect.maxY()}};
    // No texture is sampled, but these coordinates pass the upright test, so an unrotated opaque
    // rectangle can serve as a cover.
    const Vec2 texCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawQuad(nullptr, nodeToWorld, corners, texCoords, color);
}

// --- Handing the frame to the backend ---------------------------------------------------------

void Renderer::markHiddenQuads(std::vector<bool>& keep) {
    // From the last quad drawn back to the first: a quad goes when nothing of it is on the
    // output, or when everything it could touch is painted opaque by one quad drawn after it.
    constexpr std::size_t kMostCovers = 8;
    std::vector<PixelBox> covers;
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping, and
    // an empty list is skipped.
    for (std::size_t i = quads_.size(); i-- > 0;) {
        const Quad& q = quads_[i];
        if (q.touched.isEmpty() ||
            std::any_of(covers.begin(), covers.end(), [&](const PixelBox& c) { return c.contains(q.touched); })) {
            keep[i] = false;
            continue;
        }
        if (q.covered.isEmpty()) continue;
        // The cap bounds the work per quad. A larger cover replaces the smallest one kept; losing
        // a cover merely leaves more to draw.
        if (covers.size() < kMostCovers) {
            covers.push_back(q.covered);
        } else {
            // Only the largest covers are kept: they hide the most.
            auto smallest = std::min_element(covers.begin(), covers.end(),
                                             [](const PixelBox& a, const PixelBox& b) { return a.area() < b.area(); });
            if (smallest->area() < q.covered.area()) *smallest = q.covered;
        }
    }
}

void Renderer::submitFrame() {
    std::vector<bool> keep(quads_.size(), true);
    const Shortcuts allowed = shortcuts();
    if (shortcutsOn_) markHiddenQuads(keep);
    const bool splitOpaque = shortcutsOn_ && allowed.opaqueWithoutBlending;
    int appliedClip = -1;
    std::size_t i = 0;
    while (i < quads_.size()) {
        if (!keep[i]) {
            ++current_.culled;
            ++i;
            continue;
        }
        const Quad& first = quads_[i];
        const bool opaque = splitOpaque && first.opaque;
        // The batch: this quad and the next ones kept that draw alike.
        std::size_t last = i + 1;
        // A batch takes only consecutive quads, because reordering would change what lies on top:
        // textures A, A, B, A make three batches. Hidden quads in between do not end it.
        for (std::size_t j = i + 1; j < quads_.size(); ++j) {
            if (!keep[j]) continue;
            const Quad& q = quads_[j];
            if (q.texture != first.texture || q.clip != first.clip || (splitOpaque && q.opaque) != opaque) break;
            // Advances only past kept quads. Hidden ones inside the batch are counted by
            // submitBatch and trailing ones by the outer loop, so each is counted once.
            last = j + 1;
        }
        // Clips compare by position in the list, so the backend is told only when that position
        // changes.
        if (first.clip != appliedClip) {
            applyClip(first.clip < 0 ? nullptr : frameClips_[static_cast<std::size_t>(first.clip)].rect);
            appliedClip = first.clip;
        }
        submitBatch(i, last, keep, opaque);
        i = last;
    }
    if (appliedClip != -1) applyClip(nullptr);
    quads_.clear();
    // Releases the textures only after the last batch has been submitted, since quads hold plain
    // pointers to them.
    frameTextures_.clear();
}

void Renderer::submitBatch(std::size_t first, std::size_t last, const std::vector<bool>& keep, bool opaque) {
    batchVertices_.clear();
    batchIndices_.clear();
    for (std::size_t i = first; i < last; ++i) {
        if (!keep[i]) {
            ++current_.culled;
            continue;
        }
        const Quad& q = quads_[i];
        const int base = static_cast<int>(batchVertices_.size());
        batchVertices_.insert(batchVertices_.end(), vertices_.begin() + q.firstVertex,
                              vertices_.begin() + q.firstVertex + q.vertexCount);
        // Indices count from the quad's own first vertex and are shifted to its place in the
        // batch. After one four-vertex quad, {0, 1, 2, 2, 1, 3} becomes {4, 5, 6, 6, 5, 7}.
        for (int k = 0; k < q.indexCount; ++k) batchIndices_.push_back(base + indices_[static_cast<std::size_t>(q.firstIndex + k)]);
        ++current_.quads;
        if (opaque) ++current_.opaque;
    }
    submitGeometry(quads_[first].texture, batchVertices_, batchIndices_, opaque);
    ++current_.drawCalls;
}

// --- Clip and tint -----------------------------------------------------------------------------

void Renderer::pushClip(Rect r) {
    const double h = kDesignSize.height;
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
    Clip clip{x1 <= x0 || y1 <= y0, {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)},
              static_cast<int>(frameClips_.size())};
    frameClips_.push_back(clip);
    clips_.push_back(clip);
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Renderer::pushTint(uint8_t opacity, Color3B color) {
    const Tint top = tints_.empty() ? Tint{255, Color3B::white()} : tints_.back();
    // Stores the product with the enclosing tint, so popping restores the outer one exactly.
    // Opacity 128 inside 128 gives 64.
    tints_.push_back({multiply(top.opacity, opacity),
                      {multiply(top.color.r, color.r), multiply(top.color.g, color.g), multiply(top.color.b, color.b)}});
}

void Renderer::popTint() {
    if (tints_.size() > 1) tints_.pop_back();
}

// --- Overlays ------------------------------------------------------------------------------------

void Renderer::drawScreenCover(Color3B color, double alpha) {
    const Size design = kDesignSize;
    drawSolidRect(AffineTransform::identity(), {0, 0, design.width, design.height},
                  {color.r, color.g, color.b, alphaOf(alpha)});
}

void Renderer::drawStatsOverlay() {
    // Frames per second and the batches of the last frame, as blocky digits at the bottom left.
    const int fps = smoothedFrameSeconds_ > 0 ? static_cast<int>(std::lround(1.0 / smoothedFrameSeconds_)) : 0;
    const std::string text = std::to_string(std::min(fps, 999)) + " " + std::to_string(last_.drawCalls);
    constexpr double kCell = 2, kDigitWidth = 4 * kCell;
    const AffineTransform id = AffineTransform::identity();
    // Each character takes three cells and a gap, 8 points in all. "60 12" needs 5 * 8 + 2 = 42
    // points across; the height is five cells plus a margin above and below.
    drawSolidRect(id, {0, 0, kDigitWidth * static_cast<double>(text.size()) + kCell, 7 * kCell}, {0, 0, 0, 160});
    double x = kCell;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            const uint8_t* rows = kDigitRows[ch - '0'];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // Bit 4 is the left column and bit 1 the right. Row 0 is the top of the digit,
                    // hence the largest y.
                    if (rows[row] & (4 >> col)) {
                        drawSolidRect(id, {x + col * kCell, kCell + (4 - row) * kCell, kCell, kCell}, {255, 255, 0, 255});
                    }
                }
            }
        }
        // A space draws nothing but still advances, which separates the two numbers.
        x += kDigitWidth;
    }
}

}  // namespace platform
