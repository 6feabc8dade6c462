#pragma once
// The game's scene classes by name, for `--scene` and `until-scene`: how to make each one
// and which atlases its usual predecessors leave in the frame cache when it starts.

#include <functional>
#include <string>
#include <vector>

namespace platform {
class KeyValueStore;
class Scene;
}  // namespace platform

namespace lantag::headless {

struct SceneEntry {
    const char* name;
    platform::Scene* (*make)();
    /// The atlases in the cache when this scene usually starts (the teams come from the store).
    std::vector<std::string> (*atlases)(const platform::KeyValueStore& store);
};

/// Every scene class the game has, in the order a player meets them.
const std::vector<SceneEntry>& sceneTable();
/// The entry of a class name, or null.
const SceneEntry* findScene(const std::string& name);
/// The names, comma separated (for messages).
std::string sceneNames();
/// The scene start-up runs first.
platform::Scene* makeFirstScene();
/// The atlases in the cache during a match of these two teams: the in-game interface (kept
/// since the main menu), both teams' figures, the tap marker and the versus pictures. A team
/// number that is no team adds nothing.
std::vector<std::string> matchAtlases(int playerTeam, int computerTeam);

}  // namespace lantag::headless
