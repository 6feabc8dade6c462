#pragma once
// The state behind the library's JNI entries: the folders the host named, the game once the
// first surface exists, the thread it runs on (the host's GL thread: the one that creates
// the surface), the inbox of calls that arrived on other threads, and the mixer the host's
// audio thread pulls the game's sound from. The calls are run on the game's thread at the
// start of its next draw, in the order they arrived. All of it lasts as long as the process
// (see ProcessEnd.h).

#include <functional>
#include <memory>

#include "hosts/android/AndroidGame.h"

namespace lantag::android {

void setFolders(Folders folders);
/// The mixer every game of this process plays into (the same one across launches).
platform::mix::Mixer& mixer();
/// Silences the game's sound at once, from any thread (pause, exit); with `forGood` what
/// sounds stops too. A new launch lifts it; so does `unsilence`.
void silenceAtOnce(bool forGood);
void unsilence();
/// The surface exists: the first time the game is made (and start-up runs); later, after a
/// lost context, it is made again in the new context; after the game ended itself (the
/// application was closed and opened again in the same process), a new game is launched.
/// The calling thread becomes the game's.
void surfaceCreated(platform::Size surface);
void surfaceChanged(platform::Size surface);
/// Runs what arrived from other threads, steps the frames due and draws.
void drawFrame();
/// Runs `call` on the game now when this is the game's thread (after the calls that arrived
/// earlier from other threads), else at its next draw; drops it (false) when there is no
/// game yet.
bool runOnGame(std::function<void(AndroidGame&)> call);

/// Game thread only: the game, or null before the first surface and after `shutDown`.
AndroidGame* runningGame();
/// For tests: how the next game's engine is made.
void setCustomisation(Customisation customisation);
/// Ends the game (its GL context current), so that a test's process ends with nothing held.
void shutDown();

}  // namespace lantag::android
