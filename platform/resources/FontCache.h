#pragma once
// Open TrueType fonts, by file and size, shared by every label (engine internal).

#include <string>

struct _TTF_Font;

namespace platform::fonts {

/// The font file (found through FileUtils::fullPathForFont) opened at `pointSize`; opened
/// once and kept for the process. Null, with one warning naming the file, when it is not
/// found; a file that cannot be read (damaged) warns once and gives the fallback face.
_TTF_Font* open(const std::string& file, int pointSize);

/// The face that stands in for a damaged font (one of the build's own dependencies), or
/// null where the build has none.
_TTF_Font* fallback(int pointSize);

}  // namespace platform::fonts
