#pragma once
// The desktop host's ways of running: the game in a window, fed by the mouse, touches and
// keys; or, for a machine with no display, the headless demo on the hidden drawing target.

#include "hosts/desktop/DesktopOptions.h"

namespace lantag::desktop {

/// Opens the window and runs the game (or `--demo`) until the player quits or confirms
/// "Exit". With `options.seconds` it steps exactly that much game time, one frame per drawn
/// frame, then stops (after saving `options.screenshot`). Returns the exit status;
/// `kNoDisplay` when no window can be opened (the caller then plays the headless demo).
int runInWindow(const Options& options);
/// The headless demo on the hidden target: start-up, the splash, the main menu, a tap on
/// Play and the team selection, stepped as fast as possible (`options.seconds` stops it
/// earlier); saves the last frame as a PNG and says where. With `--demo`, the demonstration
/// scene for `options.seconds` (default 3 s) instead. Returns the exit status.
int runOffscreen(const Options& options);

inline constexpr int kNoDisplay = 3;

}  // namespace lantag::desktop
