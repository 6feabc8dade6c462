#include "platform/render/gles2/Gles2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/gles2/PngWriter.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/Texture.h"

namespace platform::gles2 {
namespace {

// Vertices are in output pixels from the top-left; the colour modulates the texel. The
// engine's pixels are 0xAARRGGBB words, which lie in memory as b, g, r, a: they go up as
// they are (GL ES 2 has no BGRA upload) and the fragment shader puts the channels back.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec2 u_outputSize;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position.x / u_outputSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_outputSize.y * 2.0, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord).bgra * v_color;
}
)";

enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

// The most quads one draw reaches with 16-bit indices (four vertices each).
constexpr std::size_t kQuadsPerDraw = 65536 / 4;
// Corners of a quad as the engine sends them: 0 bottom-left, 1 bottom-right, 2 top-left,
// 3 top-right; a turned quad comes as four triangles around a fifth, middle vertex.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
constexpr int kTurnedQuadIndices[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};

// The contexts whose GL names still mean something. A texture's GPU copy made in any other
// context (one that was lost) is forgotten, never deleted.
std::set<uint64_t>& liveContexts() {
    static std::set<uint64_t> contexts;
    return contexts;
}
uint64_t nextContextId() {
    static uint64_t next = 0;
    return ++next;
}

struct GpuTexture {
    GLuint name;
    uint64_t context;
    int rowsUp;  // rows uploaded so far, from the top
};

void destroyGpuTexture(void* handle) {
    auto* gpu = static_cast<GpuTexture*>(handle);
    if (liveContexts().count(gpu->context)) glDeleteTextures(1, &gpu->name);
    delete gpu;
}

GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("gles2: a shader does not compile: ") + info);
    }
    return shader;
}

GLuint linkProgram() {
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = 0;
    try {
        fragment = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("gles2: the shaders do not link: ") + info);
    }
    return program;
}

// In a browser every glGetError waits for the GPU process to finish all earlier commands
// (an upload included), so there the errors of uploads are not asked for; WebGL loses the
// context instead when memory runs out.
#if defined(__EMSCRIPTEN__)
constexpr bool kAskUploadErrors = false;
#else
constexpr bool kAskUploadErrors = true;
#endif

// Errors left by earlier calls (the host's too) are not the next call's. A bounded loop: a
// lost context may keep reporting itself.
void clearGlErrors() {
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// A texture of `width` x `height`, with `pixels` (tight rows) or, for null, storage only.
GLuint makeTexture(int width, int height, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping is also what lets pictures of any size (not only powers of two) draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return name;
}

// Uploads rows [first, first + count) of a texture's pixels into its bound GL texture.
void uploadRows(const Texture& texture, int first, int count) {
    const auto* pixels = static_cast<const uint8_t*>(texture.pixels());
    const std::size_t pitch = static_cast<std::size_t>(texture.pitch());
    const int width = texture.width();
    if (pitch == static_cast<std::size_t>(width) * 4) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, count, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels + pitch * static_cast<std::size_t>(first));
        return;
    }
    // GL ES 2 reads rows packed tight: the rare picture with padded rows goes row by row.
    for (int y = first; y < first + count; ++y) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels + pitch * static_cast<std::size_t>(y));
    }
}

// True when the indices from `at` are `pattern` shifted by their first one, naming vertices
// that exist.
template <std::size_t N>
bool matchesPattern(const std::vector<int>& indices, std::size_t at, const int (&pattern)[N], std::size_t vertexCount) {
    if (at + N > indices.size()) return false;
    const int base = indices[at];
    if (base < 0) return false;
    int highest = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (indices[at + i] != base + pattern[i]) return false;
        highest = std::max(highest, pattern[i]);
    }
    return static_cast<std::size_t>(base) + static_cast<std::size_t>(highest) < vertexCount;
}

}  // namespace

// The renderer's own objects in one context.
struct Gles2Renderer::GlObjects {
    uint64_t context = nextContextId();
    GLuint program = linkProgram();
    GLint outputSize = glGetUniformLocation(program, "u_outputSize");
    GLint sampler = glGetUniformLocation(program, "u_texture");
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint white = 0;  // a 1 x 1 white picture: untextured triangles draw with it

    GlObjects() {
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        // The indices of every quad one draw can hold, made once.
        std::vector<uint16_t> quadIndices;
        quadIndices.reserve(kQuadsPerDraw * 6);
        for (std::size_t q = 0; q < kQuadsPerDraw; ++q) {
            for (int i : kQuadIndices) quadIndices.push_back(static_cast<uint16_t>(q * 4 + static_cast<std::size_t>(i)));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
                     quadIndices.data(), GL_STATIC_DRAW);
        const uint32_t opaqueWhite = 0xFFFFFFFFu;
        white = makeTexture(1, 1, &opaqueWhite);
        liveContexts().insert(context);
    }
    /// Deletes the objects (their context is current and alive).
    void destroy() {
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteProgram(program);
        liveContexts().erase(context);
    }
    /// Their context is gone: the names are dropped unused.
    void forget() { liveContexts().erase(context); }
};

Gles2Renderer::Gles2Renderer(Size outputSize) : size_(outputSize), gl_(std::make_unique<GlObjects>()) {
    limitPictureSideToContext();
}

Gles2Renderer::~Gles2Renderer() {
    dropGpuTextures();
    gl_->destroy();
}

void Gles2Renderer::setOutputSize(Size size) { size_ = size; }

void Gles2Renderer::contextRecreated() {
    commands_.clear();  // their names belonged to the old context
    frameVertices_.clear();
    gl_->forget();
    dropGpuTextures();  // the old context is no longer live: the copies are only forgotten
    gl_ = std::make_unique<GlObjects>();
    limitPictureSideToContext();
}

void Gles2Renderer::limitPictureSideToContext() {
    // Pictures the context could not hold are refused when they are read.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    limitPictureSide(largest);
}

void Gles2Renderer::bindState() {
    const int width = static_cast<int>(size_.width), height = static_cast<int>(size_.height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // Straight alpha, as SDL's blend mode: colour over what is there, coverage added.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->program);
    glUniform2f(gl_->outputSize, static_cast<float>(size_.width), static_cast<float>(size_.height));
    glUniform1i(gl_->sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->indexBuffer);
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RenderVertex, x)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(RenderVertex, r)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RenderVertex, u)));
}

void Gles2Renderer::clearOutput(Color4B c) {
    // Every frame starts here: the host's context may have been used for other drawing. A
    // frame drawn but never finished is drawn now, under this one.
    flushFrame();
    bindState();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

unsigned Gles2Renderer::gpuTexture(Texture* texture) {
    auto* gpu = static_cast<GpuTexture*>(texture->gpuHandle(this));
    if (gpu && gpu->rowsUp >= texture->height()) return gpu->name;
    // Not (wholly) up yet: the rest goes now, whatever it costs.
    if (uploadAhead(texture, static_cast<std::size_t>(-1)) == 0 && !gpu) return 0;
    gpu = static_cast<GpuTexture*>(texture->gpuHandle(this));
    return gpu && gpu->rowsUp >= texture->height() ? gpu->name : 0;
}

std::size_t Gles2Renderer::uploadAhead(Texture* texture, std::size_t budgetBytes) {
    if (!texture || !texture->pixels() || texture->width() <= 0 || texture->height() <= 0) return 0;
    const int width = texture->width(), height = texture->height();
    auto* gpu = static_cast<GpuTexture*>(texture->gpuHandle(this));
    if (gpu && gpu->rowsUp >= height) return 0;
    if (kAskUploadErrors) clearGlErrors();
    if (!gpu) {
        const GLuint name = makeTexture(width, height, nullptr);
        if (kAskUploadErrors && glGetError() == GL_OUT_OF_MEMORY) {
            glDeleteTextures(1, &name);
            log::warnOnce("gles2:" + texture->fullPath(),
                          "texture cannot be uploaded (out of memory): " + texture->fullPath());
            return 0;
        }
        gpu = new GpuTexture{name, gl_->context, 0};
        texture->setGpuHandle(this, gpu, &destroyGpuTexture);
    } else {
        glBindTexture(GL_TEXTURE_2D, gpu->name);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t fits = budgetBytes / rowBytes;
    const int rows = static_cast<int>(std::clamp<std::size_t>(fits, 1, static_cast<std::size_t>(height - gpu->rowsUp)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    uploadRows(*texture, gpu->rowsUp, rows);
    gpu->rowsUp += rows;
    return rowBytes * static_cast<std::size_t>(rows);
}

int Gles2Renderer::rowsCopied(const Texture& texture) const {
    const auto* gpu = static_cast<const GpuTexture*>(texture.gpuHandle(this));
    return gpu ? gpu->rowsUp : 0;
}

bool Gles2Renderer::copyRows(Texture& texture, int rows) {
    return uploadAhead(&texture, static_cast<std::size_t>(rows) * static_cast<std::size_t>(texture.width()) * 4) > 0;
}

bool Gles2Renderer::isUploaded(const Texture* texture) const {
    const auto* gpu = texture ? static_cast<const GpuTexture*>(texture->gpuHandle(this)) : nullptr;
    return gpu && gpu->rowsUp >= texture->height();
}

void Gles2Renderer::submitGeometry(Texture* texture, const std::vector<RenderVertex>& vertices,
                                   const std::vector<int>& indices, bool /*opaque: blending stays on*/) {
    const GLuint name = texture ? gpuTexture(texture) : gl_->white;
    if (!name) return;
    Command draw;
    draw.texture = name;
    draw.firstVertex = frameVertices_.size();
    const std::size_t count = vertices.size();
    auto corner = [&](int i) { frameVertices_.push_back(vertices[static_cast<std::size_t>(i)]); };
    for (std::size_t k = 0; k < indices.size();) {
        const int base = indices[k];
        if (matchesPattern(indices, k, kQuadIndices, count)) {
            for (int i = 0; i < 4; ++i) corner(base + i);
            k += 6;
        } else if (matchesPattern(indices, k, kTurnedQuadIndices, count)) {
            // Drawn on the GPU the plain way: the texture turns with the corners all the same.
            for (int i = 0; i < 4; ++i) corner(base + i);
            k += 12;
        } else if (k + 3 <= indices.size()) {
            // Any other triangle: a quad whose last corner is its third again.
            bool inside = true;
            for (std::size_t i = k; i < k + 3; ++i) inside = inside && indices[i] >= 0 && static_cast<std::size_t>(indices[i]) < count;
            if (inside) {
                for (std::size_t i = k; i < k + 3; ++i) corner(indices[i]);
                corner(indices[k + 2]);
            }
            k += 3;
        } else {
            break;
        }
    }
    draw.quads = (frameVertices_.size() - draw.firstVertex) / 4;
    if (draw.quads == 0) return;
    // A batch right after one of the same texture (a turn of the clip between them aside)
    // goes on as the same draw.
    if (!commands_.empty() && commands_.back().texture == name &&
        commands_.back().firstVertex + commands_.back().quads * 4 == draw.firstVertex) {
        commands_.back().quads += draw.quads;
        return;
    }
    commands_.push_back(draw);
}

void Gles2Renderer::applyClip(const int* r) {
    Command clip;
    clip.clipped = r != nullptr;
    if (r) std::copy(r, r + 4, clip.clip);
    commands_.push_back(clip);
}

void Gles2Renderer::flushFrame() {
    if (commands_.empty()) return;
    bindState();
    if (!frameVertices_.empty()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameVertices_.size() * sizeof(RenderVertex)),
                     frameVertices_.data(), GL_STREAM_DRAW);
    }
    const GLsizei stride = sizeof(RenderVertex);
    for (const Command& c : commands_) {
        if (c.texture == 0) {
            if (!c.clipped) {
                glDisable(GL_SCISSOR_TEST);
                continue;
            }
            // The rectangle comes from the top-left; GL counts rows from the bottom.
            glEnable(GL_SCISSOR_TEST);
            glScissor(c.clip[0], static_cast<int>(size_.height) - c.clip[1] - c.clip[3], c.clip[2], c.clip[3]);
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, c.texture);
        for (std::size_t done = 0; done < c.quads; done += kQuadsPerDraw) {
            const std::size_t quads = std::min(kQuadsPerDraw, c.quads - done);
            // WebGL 1 has no base vertex: the attributes start at the batch's first vertex.
            const std::size_t first = (c.firstVertex + done * 4) * sizeof(RenderVertex);
            glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(first + offsetof(RenderVertex, x)));
            glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(first + offsetof(RenderVertex, r)));
            glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(first + offsetof(RenderVertex, u)));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
        }
    }
    commands_.clear();
    frameVertices_.clear();
    checkErrors("drawing a frame");
}

void Gles2Renderer::checkErrors(const char* where) {
#ifndef NDEBUG
    const GLenum framebuffer = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (framebuffer != GL_FRAMEBUFFER_COMPLETE) {
        log::warnOnce("gles2-framebuffer", std::string("gles2: the framebuffer is not complete (status ") +
                                               std::to_string(framebuffer) + ") " + where);
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log::warnOnce("gles2-error", std::string("gles2: GL error ") + std::to_string(error) + " " + where);
        clearGlErrors();
    }
#else
    (void)where;
#endif
}

void Gles2Renderer::dropGpuTextures() { Texture::dropGpuHandles(this); }

void Gles2Renderer::showFrame() {
    flushFrame();
    glFlush();
}

bool Gles2Renderer::readPixels(std::vector<Color4B>& pixels, int& width, int& height) {
    width = static_cast<int>(size_.width);
    height = static_cast<int>(size_.height);
    if (width <= 0 || height <= 0) return false;
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<Color4B> bottomUp(w * h);
    flushFrame();
    clearGlErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    pixels.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        std::copy(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w),
                  bottomUp.begin() + static_cast<std::ptrdiff_t>((h - y) * w),
                  pixels.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
    return true;
}

bool Gles2Renderer::savePng(const std::string& path) {
    std::vector<Color4B> pixels;
    int width = 0, height = 0;
    if (!readPixels(pixels, width, height)) return false;
    const bool saved = writePng(path, pixels, width, height);
    if (!saved) log::warning("screenshot cannot be written: " + path);
    return saved;
}

}  // namespace platform::gles2
