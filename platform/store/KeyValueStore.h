#pragma once
// The persistent key-value store. Keys are case-sensitive strings; values are 32-bit signed
// integers, booleans or strings. A key never written reads as 0, false or "". Writes are
// kept until `flush`, which makes them durable all together: at once, or, inside a frame of
// the director, at the end of that frame, where all the frame's flushes make one commit.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/StoreValues.h"

namespace platform {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int32_t getInt(const std::string& key) const = 0;
    virtual bool getBool(const std::string& key) const = 0;
    virtual std::string getString(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void flush() = 0;
    /// Every key with its value and the type it was written as, by key.
    virtual std::vector<StoreEntry> entries() const = 0;
    /// The director brackets each frame with these: the flushes asked for in between are
    /// committed once, together, by `commitHeldFlushes`. Outside them a flush commits at once.
    virtual void holdFlushes() {}
    virtual void commitHeldFlushes() {}
    /// A moment when the game can spare the store a little work on its files (a loading
    /// screen, going to the background); nothing the game reads changes.
    virtual void atQuietMoment() {}
};

}  // namespace platform
