#pragma once
// Fonts in the web build: the pack's TrueType files handed to the browser (as page fonts)
// before the game starts, and drawn through a 2D canvas.

#include <string>
#include <vector>

namespace platform::fonts {

/// Hands these font files (full paths in the page's file system) to the browser; they can be
/// drawn once `webFontsReady` says so.
void preloadWebFonts(const std::vector<std::string>& fullPaths);
/// True when every font handed over has loaded (or failed, which is reported once).
bool webFontsReady();

}  // namespace platform::fonts
