#pragma once
// The front end's scenes in the scene registry (shell/SceneRegistry.h).

namespace lantag {

/// Registers the splash, the logo, the menus, team selection, loading and the versus intro,
/// in the order a player meets them. Calling it again changes nothing.
void registerFrontendScenes();

}  // namespace lantag
