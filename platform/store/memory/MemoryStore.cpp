/*
 * Merges each commit into the flushed values, so keys absent from it keep theirs.
 */
#include "platform/store/memory/MemoryStore.h"

namespace platform {

bool MemoryStore::commit(const std::vector<StoreEntry>& changes) {
    for (const StoreEntry& change : changes) flushed_.put(change.key, change.value);
    ++commits_;
    return true;
}

}  // namespace platform
