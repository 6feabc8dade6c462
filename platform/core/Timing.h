#pragma once
// Time accounting shared by actions, timers and transitions.

namespace platform {

/// A duration or interval counts as reached when the time run is within this of it, so
/// sixty steps of 1/60 s make exactly one second despite rounding.
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace platform
