/*
 * Looks stored keys up in the game's type table, writes launch values by their type tag, and
 * reports store entries whose type differs from the table's. The check only logs: it takes the
 * store as const and leaves a mistyped value in place.
 */
#include "shell/StoredState.h"

#include "platform/core/Log.h"
#include "platform/store/StoreValues.h"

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

// Must agree with what the store returns for a key read as the wrong type, since the warning
// quotes it.
const char* defaultText(StoredType type) {
    switch (type) {
        case StoredType::Int: return "0";
        case StoredType::Bool: return "false";
        case StoredType::String: return "\"\"";
    }
    return "0";
}
}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run.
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
        // LaunchValue carries a bool as 0 or 1; this turns it back.
        store.setBool(launch.key, launch.value != 0);
        break;
    case StoredType::String:
        break;  // no launch value is a string
    }
}

void warnAboutMistypedValues(const platform::KeyValueStore& store) {
    for (const platform::StoreEntry& entry : store.entries()) {
        const StoredType* wanted = typeOfKey(entry.key);
        // Keys outside the game's table have no expected type and are passed over.
        if (!wanted) continue;
        const StoredType held = storedTypeOf(entry.value.type);
        if (held == *wanted) continue;
        // The first argument includes the key, so each mistyped key gets its own warning. A string
        // under "LantagMin" is reported as "a string where the game keeps an int", reading as 0.
        platform::log::warnOnce("stored type of " + entry.key,
                                "store: \"" + entry.key + "\" holds " + withArticle(held) + " where the game keeps " +
                                    withArticle(*wanted) + "; it reads as " + defaultText(*wanted) +
                                    " until the game writes it");
    }
}

}  // namespace stored

}  // namespace lantag
