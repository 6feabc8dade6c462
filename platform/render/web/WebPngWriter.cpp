// The web build has no PNG files to write: the page's pictures are taken from the browser
// (its screenshots of the canvas). Saving a frame says so once and fails.
#include "platform/core/Log.h"
#include "platform/render/gles2/PngWriter.h"

namespace platform::gles2 {

bool writePng(const std::string& path, const std::vector<Color4B>&, int, int) {
    log::warnOnce("web-png", "render: the web build writes no PNG files (asked for " + path + ")");
    return false;
}

}  // namespace platform::gles2
