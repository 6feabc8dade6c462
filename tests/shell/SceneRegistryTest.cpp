// The scene registry: scenes asked for by name, registered once, and a clear error for a
// name nobody registered.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Scene.h"
#include "shell/SceneRegistry.h"

namespace lantag::test {
namespace {

// Made only when a test asks for a scene; a scene never run is freed again by its caller.
platform::Scene* firstProbe() { return nullptr; }
platform::Scene* secondProbe() { return nullptr; }
std::vector<std::string> noAtlases(const platform::KeyValueStore&) { return {}; }
std::vector<std::string> oneAtlas(const platform::KeyValueStore&) { return {"Probe.plist"}; }

TEST(SceneRegistry, FindsAndMakesARegisteredSceneByItsName) {
    scenes::add({"RegistryProbeA", firstProbe, noAtlases});
    const scenes::SceneEntry* entry = scenes::find("RegistryProbeA");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->make, firstProbe);
    EXPECT_EQ(entry->atlases, noAtlases);
    EXPECT_EQ(scenes::make("RegistryProbeA"), nullptr);  // what the class's factory returned
    EXPECT_NE(scenes::names().find("RegistryProbeA"), std::string::npos);
}

TEST(SceneRegistry, RegisteringTheSameEntryAgainChangesNothing) {
    scenes::add({"RegistryProbeB", firstProbe, noAtlases});
    const std::size_t count = scenes::all().size();
    scenes::add({"RegistryProbeB", firstProbe, noAtlases});
    EXPECT_EQ(scenes::all().size(), count);
}

TEST(SceneRegistry, AnotherEntryUnderATakenNameIsRefused) {
    scenes::add({"RegistryProbeC", firstProbe, noAtlases});
    struct Case {
        const char* what;
        scenes::SceneEntry entry;
    };
    const Case cases[] = {
        {"another factory", {"RegistryProbeC", secondProbe, noAtlases}},
        {"other atlases", {"RegistryProbeC", firstProbe, oneAtlas}},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(scenes::add(c.entry), std::logic_error) << c.what;
    }
    EXPECT_EQ(scenes::find("RegistryProbeC")->make, firstProbe);
}

TEST(SceneRegistry, AnUnknownNameIsAnErrorThatListsTheKnownOnes) {
    scenes::add({"RegistryProbeD", firstProbe, noAtlases});
    EXPECT_EQ(scenes::find("NoSuchScene"), nullptr);
    try {
        scenes::make("NoSuchScene");
        FAIL() << "made a scene nobody registered";
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"NoSuchScene\""), std::string::npos) << message;
        EXPECT_NE(message.find("RegistryProbeD"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace lantag::test
