/*
 * Opens an EGL display, picks a pbuffer configuration and keeps one context and pbuffer pair
 * current for off-screen drawing. The constructor chooses display and configuration once; create()
 * and destroy() then handle only the pair, so recreate() can replace it on the same display. EGL
 * failures while setting up or making current end in fail(), which throws.
 */
#include "platform/render/gles2/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform::gles2 {
namespace {

[[noreturn]] void fail(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error(std::string("egl: ") + what + " (" + code + ")");
}

// Mesa's surfaceless platform needs no display server; without it, the default display.
EGLDisplay openDisplay() {
    // Asked without a display, EGL lists its client extensions, or returns null where it has no
    // such list.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

EglOffscreenContext::EglOffscreenContext(int width, int height) {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) fail("no display");
    if (!eglInitialize(display, nullptr, nullptr)) fail("the display cannot start");
    display_ = display;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, so the count is
    // checked too.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1 || !eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(display);
        fail("no RGBA8 pbuffer configuration for GL ES 2");
    }
    config_ = config;
    // A constructor that throws gets no destructor call, so the display is terminated here.
    try {
        create(width, height);
    } catch (...) {
        eglTerminate(display);
        throw;
    }
}

EglOffscreenContext::~EglOffscreenContext() {
    destroy();
    eglTerminate(display_);
    eglReleaseThread();
}

void EglOffscreenContext::create(int width, int height) {
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) fail("no GL ES 2 context");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, surfaceAttributes);
    if (surface_ == EGL_NO_SURFACE) {
        eglDestroyContext(display_, context_);
        // Both handles are now null, so after a failed recreate() the destructor's destroy() skips
        // them.
        context_ = nullptr;
        fail("no pbuffer");
    }
    width_ = width;
    height_ = height;
    makeCurrent();
}

void EglOffscreenContext::destroy() {
    // EGL puts off destroying a context or surface that is still current, so both are let go
    // first.
    release();
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    surface_ = nullptr;
    context_ = nullptr;
}

void EglOffscreenContext::makeCurrent() {
    // One pbuffer serves for drawing and reading, so glReadPixels sees what was drawn.
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) fail("the context cannot be made current");
}

void EglOffscreenContext::release() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

void EglOffscreenContext::recreate(int width, int height) {
    // GL names from the old context die here; a Gles2Renderer needs contextRecreated() afterwards,
    // before it draws again.
    destroy();
    create(width, height);
}

}  // namespace platform::gles2
