#pragma once
// The values of a key-value store held in memory, with the reading rules every backend shares.
// A key holds one value of the type it was last written with. Reading it as another type gives
// that type's default (0, false, ""), the same as a key never written: a value is never
// reinterpreted, so a string "12" is not the integer 12 and the integer 1 is not true.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

/// One stored value and the type it was written as.
struct StoredValue {
    enum class Type { Int, Bool, String };
    Type type = Type::Int;
    int32_t number = 0;  // the int, or the bool as 0 / 1
    std::string text;

    static StoredValue ofInt(int32_t v) { return {Type::Int, v, {}}; }
    static StoredValue ofBool(bool v) { return {Type::Bool, v ? 1 : 0, {}}; }
    static StoredValue ofString(std::string v) { return {Type::String, 0, std::move(v)}; }
    bool operator==(const StoredValue&) const = default;
};

/// A key with its value, as listed by `StoreValues::entries`.
struct StoreEntry {
    std::string key;
    StoredValue value;
};

class StoreValues {
public:
    int32_t getInt(const std::string& key) const;
    bool getBool(const std::string& key) const;
    std::string getString(const std::string& key) const;
    /// Writes (or replaces, whatever its type was) the value of `key`.
    void put(const std::string& key, StoredValue value) { values_[key] = std::move(value); }
    /// The value of `key`, or null when it was never written.
    const StoredValue* find(const std::string& key) const;
    /// Every key with its value, ordered by key.
    std::vector<StoreEntry> entries() const;
    void clear() { values_.clear(); }

private:
    std::map<std::string, StoredValue> values_;
};

}  // namespace platform
