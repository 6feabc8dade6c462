#pragma once
// A small scene that shows what the engine draws (`lantag --demo`, and screenshot checks): a
// coloured backdrop, sprites from an atlas made in memory (turned, scaled, tinted, faded,
// flipped, animated), a clipped strip, labels in three alignments and a menu of two buttons.

#include <string>

namespace platform {
class Scene;
}

namespace lantag::desktop {

/// Builds the scene (autoreleased). Needs a director with a texture cache and a frame cache;
/// its frames ("demo-*.png") go into the frame cache. `fontFile`: the labels' font (no
/// labels when it cannot be opened). `animated`: the sprites turn and pulse.
platform::Scene* createDemoScene(const std::string& fontFile, bool animated = true);

}  // namespace lantag::desktop
