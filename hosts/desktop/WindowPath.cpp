/*
 * Decides between SDL's GL and software renderers. Cheap facts come first, from the environment
 * and the device folder; needsGlProbe tells whether they leave the question open, and if so a
 * hidden window's GL context can supply the renderer name that chooseWindowPath judges.
 */
#include "hosts/desktop/WindowPath.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "hosts/desktop/DesktopOptions.h"

namespace lantag::desktop {
namespace {

bool envIs(const char* name, std::initializer_list<const char*> values) {
    const char* value = std::getenv(name);
    if (!value) return false;
    for (const char* v : values) {
        if (std::string(value) == v) return true;
    }
    return false;
}

bool hasDriDevice() {
    // With an error code given, a missing or unreadable folder yields an empty loop instead of an
    // exception, and so counts as no device.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // `rfind` at position 0 is a prefix test: "renderD128" and "card0" match, "by-path" does
        // not.
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

}  // namespace

GlFacts readGlFacts() {
    GlFacts facts;
    facts.forcedSoftware = envIs("LIBGL_ALWAYS_SOFTWARE", {"1", "true", "yes"}) ||
                           envIs("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swrast"});
    facts.hasRenderNode = hasDriDevice();
    return facts;
}

bool isSoftwareGlName(const std::string& rendererName) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (rendererName.find(name) != std::string::npos) return true;
    }
    return false;
}

// An empty name means not asked yet. A probe that fails also gives "", so this would stay true;
// ask once, not in a loop.
bool needsGlProbe(const Options& options, const GlFacts& facts) {
    return !options.software && !options.gl && !facts.forcedSoftware && facts.hasRenderNode &&
           facts.rendererName.empty();
}

// `--software` wins when both options are given. An empty renderer name matches no software one
// and so leads to Gl.
WindowPath chooseWindowPath(const Options& options, const GlFacts& facts) {
    if (options.software) return WindowPath::Software;
    if (options.gl) return WindowPath::Gl;
    if (facts.forcedSoftware || !facts.hasRenderNode) return WindowPath::Software;
    return isSoftwareGlName(facts.rendererName) ? WindowPath::Software : WindowPath::Gl;
}

std::string probeGlRendererName() {
    SDL_Window* window = SDL_CreateWindow("lantag probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) return "";
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            // The text belongs to GL, so it is copied into `name` while the context still exists.
            if (const unsigned char* text = getString(kGlRenderer)) name = reinterpret_cast<const char*>(text);
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return name;
}

}  // namespace lantag::desktop
