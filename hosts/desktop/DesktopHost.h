#pragma once
// The desktop host's two ways of running: in a window, fed by the mouse, touches and keys on
// a real-time clock; or on the hidden drawing target, frame after frame, for a machine with
// no display.

#include "hosts/desktop/DesktopOptions.h"

namespace lantag::desktop {

/// Opens the window and runs until the player quits (or `options.seconds` pass). Returns the
/// exit status; 3 when no window can be opened (the caller then runs offscreen).
int runInWindow(const Options& options);
/// Runs `options.seconds` (default 3) of game time on the hidden target. Returns the exit
/// status.
int runOffscreen(const Options& options);

inline constexpr int kNoDisplay = 3;

}  // namespace lantag::desktop
