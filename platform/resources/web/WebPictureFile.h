#pragma once
// Pictures in the web build are decoded by the browser off the page's thread, a few at a
// time: the ones the game asks for first, then every other picture of the pack, smallest
// first (up to 16 MiB of pixels ahead), while the first scenes play. A picture asked for
// before the browser has it comes back at its true size, transparent, and is owed: once the
// browser has decoded it, `takeArrivedPictures` names it so that its texture can be read again.

#include <string>
#include <vector>

namespace platform::web {

/// Starts decoding every picture file under `folder` in the background.
void decodePicturesAhead(const std::string& folder);
/// The owed pictures the browser has decoded since the last call (full paths).
std::vector<std::string> takeArrivedPictures();
/// True when the picture at `fullPath` was handed out transparent and is still being decoded.
bool isPictureOwed(const std::string& fullPath);

}  // namespace platform::web
