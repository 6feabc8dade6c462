#pragma once
// What `lantag --demo` shows instead of the game: the engine's demonstration scene, with the
// back key asking "Do you really want to exit ?" in an "Exit" box whose confirmation ends the
// application.

namespace platform {
class Engine;
}

namespace lantag::desktop {

/// Runs the first scene on the engine's director.
void runFirstScene(platform::Engine& engine);

}  // namespace lantag::desktop
