/*
 * Keeps the scene entries in one list that add() fills and the lookups scan by name, in order of
 * registration. make() throws for a name not yet added, so registration has to come first.
 */
#include "shell/SceneRegistry.h"

#include <stdexcept>

#include "platform/director/Director.h"

namespace lantag::scenes {

namespace {
// Built on the first call, so the list exists however early add() runs.
std::vector<SceneEntry>& registry() {
    static std::vector<SceneEntry> entries;
    return entries;
}
}  // namespace

void add(const SceneEntry& entry) {
    if (const SceneEntry* known = find(entry.name)) {
        if (known->make == entry.make && known->atlases == entry.atlases) return;
        throw std::logic_error(std::string("scene class registered twice: ") + entry.name);
    }
    registry().push_back(entry);
}

const std::vector<SceneEntry>& all() { return registry(); }

// The pointer leads into the vector: a later add() may reallocate it and leave the pointer
// dangling.
const SceneEntry* find(const std::string& name) {
    for (const auto& entry : registry()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

platform::Scene* make(const std::string& name) {
    const SceneEntry* entry = find(name);
    if (!entry) throw std::logic_error("no scene class \"" + name + "\" is registered (scenes: " + names() + ")");
    return entry->make();
}

void readAhead(const std::string& name) {
    const SceneEntry* entry = find(name);
    // Unlike make(), an unknown name passes silently here.
    if (entry && entry->readAhead) entry->readAhead(platform::Director::get().store());
}

std::string names() {
    std::string list;
    for (const auto& entry : registry()) {
        if (!list.empty()) list += ", ";
        list += entry.name;
    }
    return list;
}

}  // namespace lantag::scenes
