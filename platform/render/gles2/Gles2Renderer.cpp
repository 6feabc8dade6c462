#include "platform/render/gles2/Gles2Renderer.h"

#include <GLES2/gl2.h>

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

// The most vertices one indexed draw can reach with 16-bit indices.
constexpr std::size_t kMaxIndexedVertices = 65536;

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

// Errors left by earlier calls (the host's too) are not the next call's. A bounded loop: a
// lost context may keep reporting itself.
void clearGlErrors() {
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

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
    // Every frame starts here: the host's context may have been used for other drawing.
    bindState();
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

unsigned Gles2Renderer::gpuTexture(Texture* texture) {
    if (void* handle = texture->gpuHandle(this)) return static_cast<GpuTexture*>(handle)->name;
    const auto* pixels = static_cast<const uint8_t*>(texture->pixels());
    const int width = texture->width(), height = texture->height();
    if (!pixels || width <= 0 || height <= 0) return 0;
    // GL ES 2 reads rows packed tight; repack the rare picture whose rows are padded.
    std::vector<uint8_t> packed;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (static_cast<std::size_t>(texture->pitch()) != rowBytes) {
        packed.resize(rowBytes * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->pitch());
            std::copy(row, row + rowBytes, packed.begin() + static_cast<std::ptrdiff_t>(rowBytes * y));
        }
        pixels = packed.data();
    }
    clearGlErrors();
    const GLuint name = makeTexture(width, height, pixels);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        glDeleteTextures(1, &name);
        log::warnOnce("gles2:" + texture->fullPath(), "texture cannot be uploaded (out of memory): " + texture->fullPath());
        return 0;
    }
    texture->setGpuHandle(this, new GpuTexture{name, gl_->context}, &destroyGpuTexture);
    return name;
}

void Gles2Renderer::submitGeometry(Texture* texture, const std::vector<RenderVertex>& vertices,
                                   const std::vector<int>& indices, bool /*opaque: blending stays on*/) {
    const GLuint name = texture ? gpuTexture(texture) : gl_->white;
    if (!name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    if (vertices.size() <= kMaxIndexedVertices) {
        shortIndices_.assign(indices.begin(), indices.end());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices_.size() * sizeof(uint16_t)),
                     shortIndices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shortIndices_.size()), GL_UNSIGNED_SHORT, nullptr);
        return;
    }
    // Beyond what 16-bit indices reach (and WebGL 1 has no others): the triangles one by one.
    unrolled_.clear();
    for (int i : indices) unrolled_.push_back(vertices[static_cast<std::size_t>(i)]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unrolled_.size() * sizeof(RenderVertex)),
                 unrolled_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(unrolled_.size()));
}

void Gles2Renderer::applyClip(const int* r) {
    if (!r) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The rectangle comes from the top-left; GL counts rows from the bottom.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r[0], static_cast<int>(size_.height) - r[1] - r[3], r[2], r[3]);
}

void Gles2Renderer::dropGpuTextures() { Texture::dropGpuHandles(this); }

void Gles2Renderer::present() { glFlush(); }

bool Gles2Renderer::readPixels(std::vector<Color4B>& pixels, int& width, int& height) {
    width = static_cast<int>(size_.width);
    height = static_cast<int>(size_.height);
    if (width <= 0 || height <= 0) return false;
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<Color4B> bottomUp(w * h);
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
