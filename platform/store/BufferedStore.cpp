/*
 * Moves each write through two maps: `set` puts it in `pending_`, `flush` moves it on to
 * `flushed_`, and a successful commit empties that. A failed commit leaves `flushed_` as it was,
 * and a later flush lays newer values over it.
 */
#include "platform/store/BufferedStore.h"

namespace platform {

void BufferedStore::set(const std::string& key, StoredValue value) {
    values_.put(key, value);
    pending_[key] = value;
    if (listener_) listener_({StoreEvent::Kind::Set, key, std::move(value)});
}

void BufferedStore::flush() {
    // What is written after this flush waits for a flush of its own, even in the same frame.
    for (auto& [key, value] : pending_) flushed_[key] = std::move(value);
    pending_.clear();
    if (holding_) {
        heldFlush_ = true;
    } else {
        commitFlushed();
    }
    if (listener_) listener_({StoreEvent::Kind::Flush, {}, {}});
}

void BufferedStore::commitHeldFlushes() {
    holding_ = false;
    if (!heldFlush_) return;
    heldFlush_ = false;
    commitFlushed();
}

bool BufferedStore::saveFlushed() {
    commitFlushed();
    return flushed_.empty();
}

void BufferedStore::commitFlushed() {
    if (flushed_.empty()) return;
    std::vector<StoreEntry> changes;
    changes.reserve(flushed_.size());
    for (const auto& [key, value] : flushed_) changes.push_back({key, value});
    if (commit(changes)) {
        flushed_.clear();
        unsavedReason_.clear();
    } else if (unsavedReason_.empty()) {
        // A reason already there, such as one the backend set during `commit`, is kept.
        unsavedReason_ = "the store could not keep it";
    }
}

std::size_t BufferedStore::pendingCount() const {
    std::size_t count = pending_.size();
    // A key in both maps counts once: flushing a = 1 and setting a = 2 before the commit gives 1,
    // not 2.
    for (const auto& entry : flushed_) count += pending_.count(entry.first) ? 0 : 1;
    return count;
}

void BufferedStore::load(StoreValues values) {
    values_ = std::move(values);
    pending_.clear();
    flushed_.clear();
}

}  // namespace platform
