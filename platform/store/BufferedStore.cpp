#include "platform/store/BufferedStore.h"

namespace platform {

void BufferedStore::set(const std::string& key, StoredValue value) {
    values_.put(key, value);
    pending_[key] = value;
    if (listener_) listener_({StoreEvent::Kind::Set, key, std::move(value)});
}

void BufferedStore::flush() {
    if (!pending_.empty()) {
        std::vector<StoreEntry> changes;
        changes.reserve(pending_.size());
        for (const auto& [key, value] : pending_) changes.push_back({key, value});
        if (commit(changes)) pending_.clear();
    }
    if (listener_) listener_({StoreEvent::Kind::Flush, {}, {}});
}

void BufferedStore::load(StoreValues values) {
    values_ = std::move(values);
    pending_.clear();
}

}  // namespace platform
