/*
 * Looks keys up in one ordered map and gives a default when the key is absent or its type differs,
 * without adding it.
 */
#include "platform/store/StoreValues.h"

namespace platform {

// The pointer stays valid while other keys are added, since std::map does not move its elements; a
// later `put` of the same key changes the value behind it.
const StoredValue* StoreValues::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int32_t StoreValues::getInt(const std::string& key) const {
    const StoredValue* v = find(key);
    return v && v->type == StoredValue::Type::Int ? v->number : 0;
}

bool StoreValues::getBool(const std::string& key) const {
    const StoredValue* v = find(key);
    return v && v->type == StoredValue::Type::Bool && v->number != 0;
}

std::string StoreValues::getString(const std::string& key) const {
    const StoredValue* v = find(key);
    return v && v->type == StoredValue::Type::String ? v->text : std::string();
}

std::vector<StoreEntry> StoreValues::entries() const {
    std::vector<StoreEntry> list;
    list.reserve(values_.size());
    for (const auto& [key, value] : values_) list.push_back({key, value});
    return list;
}

}  // namespace platform
