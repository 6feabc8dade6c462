#pragma once
// A GL ES 2 context of its own on EGL, with no display and no window: Mesa's surfaceless
// platform with a pbuffer as the framebuffer. It stands in for a phone's GL view in tests,
// benchmarks and tools; the GLES2 renderer draws into it as into any current context.

namespace platform::gles2 {

class EglOffscreenContext {
public:
    /// Makes the context with a `width` x `height` pbuffer and makes it current on this
    /// thread. Throws std::runtime_error when EGL cannot.
    EglOffscreenContext(int width, int height);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    /// Makes the context current on this thread (again, after another took its place).
    void makeCurrent();
    /// Leaves no context current on this thread.
    void release();
    /// Destroys the context and its pbuffer and makes a fresh pair, current: what a phone
    /// does to an application's GL view when its context was lost.
    void recreate(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void create(int width, int height);
    void destroy();

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform::gles2
