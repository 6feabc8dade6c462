#pragma once
// The folder a run saves its pictures in (`--shots DIR` of the driver and of the window's
// autoplay): made when it does not exist yet, so that no picture of a long run is lost.

#include <string>

namespace lantag::headless {

/// Makes `dir` (and the folders above it) when missing. Why it cannot hold pictures (a file
/// of that name, no permission to make it), or "" when it can.
std::string prepareShotsFolder(const std::string& dir);

}  // namespace lantag::headless
