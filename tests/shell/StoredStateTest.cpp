// The stored-state keys: names, types and the typed helpers.

#include <gtest/gtest.h>

#include <cstdio>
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
