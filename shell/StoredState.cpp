/*
 * Checks a key-value store against the game's table of keys and puts launch values into it. One
 * pass looks each entry up by name, translates the type it holds into the game's own type and logs
 * a mismatch without touching the entry. The other pass compares integers with a table of ranges
 * and writes the nearest allowed value back. Nothing here flushes, so the caller must do so for
 * writes to be kept.
 */
#include "shell/StoredState.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/StoreValues.h"
#include "shell/Teams.h"

namespace lantag {

namespace {
StoredType storedTypeOf(platform::StoredValue::Type type) {
    switch (type) {
        case platform::StoredValue::Type::Int: return StoredType::Int;
        case platform::StoredValue::Type::Bool: return StoredType::Bool;
        case platform::StoredValue::Type::String: return StoredType::String;
    }
    return StoredType::Int;
}

std::string withArticle(StoredType type) {
    return std::string(type == StoredType::Int ? "an " : "a ") + typeName(type);
}

const char* defaultText(StoredType type) {
    switch (type) {
        case StoredType::Int: return "0";
        case StoredType::Bool: return "false";
        case StoredType::String: return "\"\"";
    }
    return "0";
}
}  // namespace

// Scans the table by exact name. The pointer returned leads into the constant table, so it stays
// valid for the whole run and must not be freed.
const StoredType* typeOfKey(const std::string& name) {
    for (const KeyType& key : kKeyTypes) {
        if (name == key.name) return &key.type;
    }
    return nullptr;
}

const char* typeName(StoredType type) {
    switch (type) {
        case StoredType::Int: return "int";
        case StoredType::Bool: return "bool";
        case StoredType::String: return "string";
    }
    return "int";
}

namespace stored {

void write(platform::KeyValueStore& store, const LaunchValue& launch) {
    switch (launch.type) {
    case StoredType::Int:
        store.setInt(launch.key, launch.value);
        break;
    case StoredType::Bool:
        // Launch values carry a bool as 0 or 1, so it is turned back here and stored as a real
        // bool, the type the key table lists.
        store.setBool(launch.key, launch.value != 0);
        break;
    case StoredType::String:
        break;  // no launch value is a string
    }
}

void warnAboutMistypedValues(const platform::KeyValueStore& store) {
    for (const platform::StoreEntry& entry : store.entries()) {
        const StoredType* wanted = typeOfKey(entry.key);
        // A key outside the game's table has no expected type, so it is passed over.
        if (!wanted) continue;
        const StoredType held = storedTypeOf(entry.value.type);
        if (held == *wanted) continue;
        // The first argument includes the key, so each mistyped key gets its own warning.
        platform::log::warnOnce("stored type of " + entry.key,
                                "store: \"" + entry.key + "\" holds " + withArticle(held) + " where the game keeps " +
                                    withArticle(*wanted) + "; it reads as " + defaultText(*wanted) +
                                    " until the game writes it");
    }
}

const std::vector<IntRange>& intRanges() {
    // Counts and balances have no upper limit of their own: with this as the top, clamping can
    // only raise negative values to 0.
    constexpr int32_t kNoEnd = std::numeric_limits<int32_t>::max();
    static const std::vector<IntRange> ranges = {
        {keys::kTovikCoins, 0, kNoEnd},     {keys::kHighScore, 0, kNoEnd},
        {keys::kGameTovikcoins, 0, kNoEnd}, {keys::kTovikAmount, 0, kNoEnd},
        {keys::kPlayerScore, 0, kNoEnd},    {keys::kComputerScore, 0, kNoEnd},
        {keys::kTag, 0, kNoEnd},            {keys::kWin, 0, kNoEnd},
        {keys::kLose, 0, kNoEnd},           {keys::kPlayerSelect, 1, teams::kCount},
        {keys::kComputerSelect, 1, teams::kCount}, {keys::kGamePlayed, 1, teams::kTournamentMatches},
    };
    return ranges;
}

void mendOutOfRangeValues(platform::KeyValueStore& store) {
    for (const platform::StoreEntry& entry : store.entries()) {
        // An entry of another type is left as it is, even under a key that has a range.
        if (entry.value.type != platform::StoredValue::Type::Int) continue;
        for (const IntRange& range : intRanges()) {
            if (entry.key != range.key.name) continue;
            const int32_t held = entry.value.number;
            // With the range 1 to 6 for the player's team, a stored 9 becomes 6 and a stored 0
            // becomes 1; a balance of -50 becomes 0.
            const int32_t mended = std::clamp(held, range.least, range.most);
            // A value already in range is neither logged nor rewritten.
            if (mended == held) break;
            platform::log::warning("store: \"" + entry.key + "\" holds " + std::to_string(held) + ", outside " +
                                   std::to_string(range.least) + " to " + std::to_string(range.most) +
                                   "; it reads as " + std::to_string(mended));
            store.setInt(entry.key, mended);
            break;
        }
    }
}

}  // namespace stored

}  // namespace lantag
