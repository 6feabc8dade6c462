#pragma once
// Open TrueType fonts, by file and size, shared by every label (engine internal).

#include <string>

struct _TTF_Font;

namespace platform::fonts {

/// The font file (found through FileUtils::fullPathForFont) opened at `pointSize`; opened
/// once and kept for the process. Null, with one warning naming the file, when it cannot be
/// opened.
_TTF_Font* open(const std::string& file, int pointSize);

}  // namespace platform::fonts
