#pragma once
// Every scene class of the game in the scene registry (shell/SceneRegistry.h): what a host, a
// test fixture or a benchmark calls once before the first scene. The list is also the headless
// driver's `--scene` table.

namespace lantag {

/// Registers every scene folder's classes, in the order a player meets them: the front end,
/// the two halves, the results. Calling it again changes nothing.
void registerGameScenes();

}  // namespace lantag
