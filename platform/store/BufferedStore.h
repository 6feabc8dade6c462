#pragma once
// The part of every store backend that lives in memory: reads come from the values in memory,
// writes change them at once and are kept as pending changes until `flush` hands them to the
// backend's `commit`. Within a frame (between `holdFlushes` and `commitHeldFlushes`) a flush
// only marks what it covers; the frame's end commits all of it at once. A listener may watch
// the writes and flushes as the game makes them (the headless driver traces them).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreValues.h"

namespace platform {

/// What a store listener is told.
struct StoreEvent {
    enum class Kind { Set, Flush };
    Kind kind = Kind::Set;
    std::string key;      // Set only
    StoredValue value;    // Set only
};

class BufferedStore : public KeyValueStore {
public:
    using Listener = std::function<void(const StoreEvent&)>;

    int32_t getInt(const std::string& key) const override { return values_.getInt(key); }
    bool getBool(const std::string& key) const override { return values_.getBool(key); }
    std::string getString(const std::string& key) const override { return values_.getString(key); }
    void setInt(const std::string& key, int32_t value) override { set(key, StoredValue::ofInt(value)); }
    void setBool(const std::string& key, bool value) override { set(key, StoredValue::ofBool(value)); }
    void setString(const std::string& key, const std::string& value) override {
        set(key, StoredValue::ofString(value));
    }
    /// Commits the pending changes all together (inside a frame: at its end). When the backend
    /// cannot commit them they stay pending, so a later flush tries again.
    void flush() override;
    void holdFlushes() override { holding_ = true; }
    void commitHeldFlushes() override;

    /// Every key with its value as the game sees it (pending changes included), by key.
    std::vector<StoreEntry> entries() const override { return values_.entries(); }
    /// Number of keys written and not yet committed.
    std::size_t pendingCount() const;
    /// Why some of what the game flushed is not kept ("" while all of it is): the reason of the
    /// last commit that failed, until one succeeds.
    const std::string& unsavedReason() const { return unsavedReason_; }
    /// Tries once more to commit what flushes asked for and is not kept yet (a session's end);
    /// true when nothing flushed is left unsaved.
    bool saveFlushed();
    /// Called after every set and every flush; an empty listener removes it.
    void setListener(Listener listener) { listener_ = std::move(listener); }

protected:
    /// Makes `changes` durable all together; returns false when nothing of them was kept.
    virtual bool commit(const std::vector<StoreEntry>& changes) = 0;
    /// Replaces the values in memory (a backend loading what it has kept); nothing is pending.
    void load(StoreValues values);
    /// Why the commit that is failing failed, for `unsavedReason` (a backend says it before
    /// returning false).
    void setUnsavedReason(std::string why) { unsavedReason_ = std::move(why); }

private:
    void set(const std::string& key, StoredValue value);
    /// Commits what flushes asked for and is not committed yet.
    void commitFlushed();

    StoreValues values_;
    std::map<std::string, StoredValue> pending_;  // written, no flush asked for yet
    std::map<std::string, StoredValue> flushed_;  // a flush asked for them, not yet committed
    bool holding_ = false;
    bool heldFlush_ = false;  // a flush was asked for while holding
    std::string unsavedReason_;
    Listener listener_;
};

}  // namespace platform
