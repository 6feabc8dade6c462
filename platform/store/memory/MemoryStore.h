#pragma once
// A store that keeps nothing beyond the process: for tests that need a store but not a file.
// It separates what was flushed from what is pending, like a real backend.

#include "platform/store/BufferedStore.h"

namespace platform {

class MemoryStore : public BufferedStore {
public:
    /// The values as the last flush left them (what a restart would find).
    std::vector<StoreEntry> flushedEntries() const { return flushed_.entries(); }
    /// Number of commits (one a frame however many flushes it asked for).
    int commitCount() const { return commits_; }

protected:
    bool commit(const std::vector<StoreEntry>& changes) override;

private:
    StoreValues flushed_;
    int commits_ = 0;
};

}  // namespace platform
