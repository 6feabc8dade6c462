#pragma once
// printf-style formatting into a std::string, for the game's names and texts
// ("team%d_bg.png", "Unlock %s for %d tovikcoins?", scores as "00%d").

#include <string>

namespace platform {

/// The text `format` gives with `args`, as printf would print it, at any length.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
