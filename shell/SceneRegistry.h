#pragma once
// The game's scenes by name. A scene that leads on asks for its successor here, by the name
// below, so no scene folder needs another one's headers:
//
//     Director::get().replaceScene(scenes::make(scenes::kLoadingScene));
//
// Each scene folder registers its classes with one call (`registerFrontendScenes()` and the
// like, each in its folder's Scenes.h); `registerGameScenes()` (hosts/common/GameScenes.h)
// registers them all in the order a player meets them. Hosts, test fixtures and benchmarks
// call it before the first scene: nothing here depends on static initialisers, which a static
// library's linker may drop. The same list is the headless driver's `--scene` table.

#include <string>
#include <vector>

#include "generated/Names.h"

namespace platform {
class KeyValueStore;
class Scene;
}  // namespace platform

namespace lantag::scenes {

// The class names, as node dumps and traces show them, are the manifest's scenes:: constants
// (generated/Names.h).

/// The scene a launch starts with: the splash.
inline constexpr const char* kFirstScene = kTovikLoader;

/// The atlases in the frame cache when a scene usually starts, as its predecessors leave
/// them (the teams come from the store).
using AtlasList = std::vector<std::string> (*)(const platform::KeyValueStore& store);

/// Reads a scene's pictures ahead, for the scenes read from the store (the teams).
using ReadAhead = void (*)(const platform::KeyValueStore& store);

struct SceneEntry {
    const char* name;
    /// A new scene holding a new layer of the class (the class's static `scene`).
    platform::Scene* (*make)();
    AtlasList atlases;
    /// Reads ahead what the scene shows first (none: nothing).
    ReadAhead readAhead = nullptr;
};

/// Adds a scene class. Registering the same entry again changes nothing; another entry under
/// a name already taken is a programming error (std::logic_error).
void add(const SceneEntry& entry);
/// Every scene registered, in the order they were registered.
const std::vector<SceneEntry>& all();
/// The entry of a class name, or null.
const SceneEntry* find(const std::string& name);
/// A new scene of the class `name`; std::logic_error when no such class is registered.
platform::Scene* make(const std::string& name);
/// Reads ahead the pictures of the scene class `name` on the texture cache's workers, so
/// that the scene that leads there can let its successor start without waiting; nothing for
/// a class that reads nothing ahead or is not registered.
void readAhead(const std::string& name);
/// The names, comma separated (for messages).
std::string names();

}  // namespace lantag::scenes
