// The stored-state keys: names, types and the typed helpers.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/store/memory/MemoryStore.h"
#include "shell/StoredState.h"

namespace lantag {
namespace {

TEST(StoredStateTest, TeamUnlockKeysFollowTheirPattern) {
    for (int team = 1; team <= 6; ++team) {
        char name[32];
        std::snprintf(name, sizeof name, "LantagTeam%dUnlock", team);
        EXPECT_STREQ(keys::teamUnlock(team).name, name);
    }
    EXPECT_THROW(keys::teamUnlock(0), std::out_of_range);
    EXPECT_THROW(keys::teamUnlock(7), std::out_of_range);
}

TEST(StoredStateTest, KeysReadAndWriteByTheirOwnType) {
    platform::MemoryStore store;
    EXPECT_EQ(stored::read(store, keys::kTovikCoins), 0);
    EXPECT_FALSE(stored::read(store, keys::kCTap));
    EXPECT_EQ(stored::read(store, keys::kPlayerRole), "");

    stored::write(store, keys::kTovikCoins, 5000);
    stored::write(store, keys::kCTap, true);
    stored::write(store, keys::kPlayerRole, "Tagger");
    EXPECT_EQ(store.getInt("LantagTovikCoins"), 5000);
    EXPECT_TRUE(store.getBool("LantagCTap"));
    EXPECT_EQ(store.getString("LantagPlayerRole"), "Tagger");
    // A key goes to the store as its name.
    EXPECT_EQ(store.getInt(keys::kTovikCoins), 5000);
}

}  // namespace
}  // namespace lantag

namespace lantag {
namespace {

// The table of key types agrees with the keys themselves and with what start-up writes.
TEST(StoredStateTest, EveryKeyOfTheGameHasOneTypeInTheTable) {
    std::set<std::string> names;
    for (const KeyType& key : kKeyTypes) EXPECT_TRUE(names.insert(key.name).second) << key.name << " twice";
    for (const LaunchValue& launch : kLaunchValues) {
        ASSERT_NE(typeOfKey(launch.key), nullptr) << launch.key;
        EXPECT_EQ(*typeOfKey(launch.key), launch.type) << launch.key;
    }
    EXPECT_EQ(*typeOfKey(keys::kTovikCoins), StoredType::Int);
    EXPECT_EQ(*typeOfKey(keys::teamUnlock(6)), StoredType::Bool);
    EXPECT_EQ(*typeOfKey(keys::kPlayerRole), StoredType::String);
    EXPECT_EQ(typeOfKey("lantagtovikcoins"), nullptr);  // keys are case-sensitive
    EXPECT_EQ(typeOfKey(""), nullptr);
}

}  // namespace
}  // namespace lantag
