#pragma once
// How the desktop window draws. Where GL would be a software renderer (Mesa's llvmpipe or
// softpipe: no GPU to drive, or told so), SDL's software renderer drawing straight into the
// window is much lighter: SDL on X11 would otherwise back even that window with GL, loading
// the whole software GL stack (over half the process's memory) to copy pixels.

#include <string>

namespace lantag::desktop {

struct Options;

enum class WindowPath {
    Gl,        // SDL's GL renderer
    Software,  // SDL's software renderer, with no GL behind the window
};

/// What decides the path, read from the machine.
struct GlFacts {
    bool forcedSoftware = false;  // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER llvmpipe/softpipe
    bool hasRenderNode = false;   // a GPU device Mesa could drive (/dev/dri)
    /// The GL renderer's name when it had to be asked (a context was made), else empty.
    std::string rendererName;
};

/// The machine's facts without starting GL (environment and devices).
GlFacts readGlFacts();
/// Whether a GL renderer name is one of Mesa's software ones.
bool isSoftwareGlName(const std::string& rendererName);
/// Whether GL must be asked for its renderer's name to decide (a GPU device is there and
/// nothing says software).
bool needsGlProbe(const Options& options, const GlFacts& facts);
/// The path: --software and --gl decide; else software where GL is a software renderer.
WindowPath chooseWindowPath(const Options& options, const GlFacts& facts);
/// The renderer name of a throwaway GL context on the current video driver ("" when none).
std::string probeGlRendererName();

}  // namespace lantag::desktop
