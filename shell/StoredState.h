#pragma once
// The stored game state: every key the game keeps in the engine's key-value store, with its
// type, in one place. Scenes pass nothing to each other but these keys; each scene writes
// what the next one needs and flushes before it replaces itself.
//
// A key converts to its name, so it goes straight to the store:
//     store.setInt(keys::kGamePlayed, 1);
//     store.flush();
//     int team = store.getInt(keys::kPlayerSelect);
// The typed helpers read and write by the key's own type (a bool key cannot be read as an
// int by mistake):
//     int balance = stored::read(store, keys::kTovikCoins);
//     stored::write(store, keys::kUnlockTap, true);   // then flush, like every write
//
// A key never written reads as 0, false or "". The balance, the high score and the unlock
// flags of teams 2 to 6 are never written at launch, so they persist from run to run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace lantag {

enum class StoredType { Int, Bool, String };

/// The name of a stored key together with the type of its value.
template <StoredType T>
struct StoredKey {
    const char* name;
    operator std::string() const { return name; }  // NOLINT: a key is used where a name is
    static constexpr StoredType type = T;
};
using IntKey = StoredKey<StoredType::Int>;
using BoolKey = StoredKey<StoredType::Bool>;
using StringKey = StoredKey<StoredType::String>;

namespace keys {
/// Top inset in points (30): title bars sit inset/3 lower, the page list the full inset.
inline constexpr IntKey kYAxis{"LantagYAxis"};
/// The main menu has been shown since launch (its first showing fades the background in).
inline constexpr BoolKey kOFConnect{"LantagOFConnect"};
/// The splash atlases are gone and the in-game interface atlas is loaded (once a launch).
inline constexpr BoolKey kTextureLoad{"LantagTextureLoad"};
/// The menu music is playing, so the main menu does not restart it.
inline constexpr BoolKey kBGMusic{"LantagBGMusic"};
/// Where the next loading scene leads: false to the versus intro, true to the main menu.
inline constexpr BoolKey kFromGame{"LantagFromGame"};
/// The player's team (1..6) and the current opponent (never the player's team).
inline constexpr IntKey kPlayerSelect{"LantagPlayerSelect"};
inline constexpr IntKey kComputerSelect{"LantagComputerSelect"};
/// The current match of the tournament, from 1; match 5 is the last.
inline constexpr IntKey kGamePlayed{"LantagGamePlayed"};
/// Coins earned so far in the current match.
inline constexpr IntKey kGameTovikcoins{"LantagGameTovikcoins"};
/// The coin balance (persists).
inline constexpr IntKey kTovikCoins{"LantagTovikCoins"};
/// The price of the continue offer shown in the open message box.
inline constexpr IntKey kTovikAmount{"LantagTovikAmount"};
/// The player confirmed the pending unlock (set by the host's confirmation, consumed by
/// team selection).
inline constexpr BoolKey kUnlockTap{"LantagUnlockTap"};
/// The player's role in the first half of the match: "Runner" or "Tagger".
inline constexpr StringKey kPlayerRole{"LantagPlayerRole"};
/// Minutes and seconds left on the current half's clock.
inline constexpr IntKey kMin{"LantagMin"};
inline constexpr IntKey kSec{"LantagSec"};
/// The two scores of the current match.
inline constexpr IntKey kPlayerScore{"LantagPlayerScore"};
inline constexpr IntKey kComputerScore{"LantagComputerScore"};
/// The match scene is reloaded to continue the same half (clock restored, no opening).
inline constexpr BoolKey kCTap{"LantagCTap"};
/// The runner half's count: +1 for a tag or the clock, 0 after a home run.
inline constexpr IntKey kTag{"LantagTag"};
/// Matches won and lost since launch.
inline constexpr IntKey kWin{"LantagWin"};
inline constexpr IntKey kLose{"LantagLose"};
/// The player's best match score (persists).
inline constexpr IntKey kHighScore{"LantagHighScore"};
/// The relaxed setting: the computer's taggers in the runner half reach less far (kept until
/// the player turns it off; never written until the player first turns it on).
inline constexpr BoolKey kRelaxedReach{"LantagRelaxedReach"};
/// Constant flags written at launch, read by nobody.
inline constexpr BoolKey kBGOFConnect{"BGOFConnect"};
inline constexpr BoolKey kOutView{"LantagOutView"};

/// "LantagTeam%dUnlock" for teams 1 to 6, in team order: the team has been bought (team 1
/// is unlocked again at every launch).
inline constexpr std::array<BoolKey, 6> kTeamUnlocks{{
    {"LantagTeam1Unlock"},
    {"LantagTeam2Unlock"},
    {"LantagTeam3Unlock"},
    {"LantagTeam4Unlock"},
    {"LantagTeam5Unlock"},
    {"LantagTeam6Unlock"},
}};
/// The unlock flag of team `team` (1..6); throws std::out_of_range for another number.
constexpr BoolKey teamUnlock(int team) {
    if (team < 1 || team > static_cast<int>(kTeamUnlocks.size())) {
        throw std::out_of_range("no such team: " + std::to_string(team));
    }
    return kTeamUnlocks[static_cast<std::size_t>(team - 1)];
}
}  // namespace keys

/// The player's role in the first half of a match, as stored under "LantagPlayerRole".
namespace roles {
inline constexpr const char* kRunner = "Runner";
inline constexpr const char* kTagger = "Tagger";
}  // namespace roles

/// A key of the game's table by its name and type, as `kKeyTypes` lists them.
struct KeyType {
    const char* name;
    StoredType type;
    template <StoredType T>
    constexpr KeyType(StoredKey<T> key) : name(key.name), type(T) {}  // NOLINT: a key is its entry
};

/// Every key the game keeps, with the type of its value: the store holds nothing else under
/// these names.
inline constexpr std::array<KeyType, 31> kKeyTypes{{
    keys::kYAxis, keys::kOFConnect, keys::kTextureLoad, keys::kBGMusic, keys::kFromGame,
    keys::kTeamUnlocks[0], keys::kTeamUnlocks[1], keys::kTeamUnlocks[2], keys::kTeamUnlocks[3],
    keys::kTeamUnlocks[4], keys::kTeamUnlocks[5],
    keys::kPlayerSelect, keys::kComputerSelect, keys::kGamePlayed, keys::kGameTovikcoins,
    keys::kTovikCoins, keys::kTovikAmount, keys::kUnlockTap, keys::kPlayerRole, keys::kMin, keys::kSec,
    keys::kPlayerScore, keys::kComputerScore, keys::kCTap, keys::kTag, keys::kWin, keys::kLose,
    keys::kHighScore, keys::kBGOFConnect, keys::kOutView, keys::kRelaxedReach,
}};

/// The type the game keeps under `name`, or null when `name` is none of its keys.
const StoredType* typeOfKey(const std::string& name);
/// "int", "bool" or "string".
const char* typeName(StoredType type);

/// One value start-up writes.
struct LaunchValue {
    StoredType type;
    const char* key;
    int32_t value;  // a bool as 0 / 1

    constexpr LaunchValue(BoolKey k, bool v) : type(StoredType::Bool), key(k.name), value(v ? 1 : 0) {}
    constexpr LaunchValue(IntKey k, int32_t v) : type(StoredType::Int), key(k.name), value(v) {}
};

/// What start-up writes, in the order it writes it, before its one flush. Everything else
/// keeps the value of earlier runs.
inline constexpr std::array<LaunchValue, 16> kLaunchValues{{
    {keys::kBGOFConnect, true},
    {keys::kOutView, false},
    {keys::kOFConnect, false},
    {keys::kBGMusic, false},
    {keys::kTextureLoad, false},
    {keys::kFromGame, false},
    {keys::teamUnlock(1), true},
    {keys::kPlayerSelect, 1},
    {keys::kComputerSelect, 2},
    {keys::kLose, 0},
    {keys::kWin, 0},
    {keys::kTag, 0},
    {keys::kGamePlayed, 1},
    {keys::kGameTovikcoins, 0},
    {keys::kYAxis, 30},
    {keys::kUnlockTap, false},
}};

namespace stored {
/// The value of a key, by the key's type (0, false or "" when never written).
inline int32_t read(const platform::KeyValueStore& store, IntKey key) { return store.getInt(key.name); }
inline bool read(const platform::KeyValueStore& store, BoolKey key) { return store.getBool(key.name); }
inline std::string read(const platform::KeyValueStore& store, StringKey key) {
    return store.getString(key.name);
}
/// Writes a key by its type; the caller flushes (one flush may follow several writes).
inline void write(platform::KeyValueStore& store, IntKey key, int32_t value) { store.setInt(key.name, value); }
inline void write(platform::KeyValueStore& store, BoolKey key, bool value) { store.setBool(key.name, value); }
inline void write(platform::KeyValueStore& store, StringKey key, const std::string& value) {
    store.setString(key.name, value);
}
/// Writes one launch value.
void write(platform::KeyValueStore& store, const LaunchValue& launch);
/// `a + b` for counts and balances kept as stored integers: the sum stops at the ends of the
/// stored range instead of wrapping round (a stored file may hold any value).
constexpr int32_t plus(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}
/// Warns once for each key of the game's table that holds a value of another type (it reads
/// as the default): a store written by hand or by an older build.
void warnAboutMistypedValues(const platform::KeyValueStore& store);
/// The sound range of an integer key: a stored value outside it (negative coins, a team that
/// does not exist) is no state the game can be in.
struct IntRange {
    IntKey key;
    int32_t least;
    int32_t most;
};
/// Every integer key with a range the game's rules keep it in.
const std::vector<IntRange>& intRanges();
/// Each key of `intRanges` that holds a value outside its range is written as the nearest
/// value inside it, with a warning (the caller flushes): a store written by hand, damaged or
/// by an older build.
void mendOutOfRangeValues(platform::KeyValueStore& store);
}  // namespace stored

}  // namespace lantag
