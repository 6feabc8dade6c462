#pragma once
// The store kept in the browser's local storage, for the web build: the whole state is one
// storage item (a JSON object of key -> {"t": "i" | "b" | "s", "v": value}), read when the
// store opens and written again, whole, at every flush that has changes. Writing one item is
// atomic, so a reload or a closed tab finds either the old state or the new one.
//
// The store is held by one page at a time: opening it asks the browser for a lock of the item's
// name (Web Locks), kept for the page's life. A second tab of the game is refused it, so it
// must not start: it would overwrite the first one's coins and unlocks with its own older state.
// Until the browser has answered, `lockState` is Pending; a flush without the lock keeps nothing.
// Where the browser has no Web Locks (a page not served from a secure origin) the store works
// unlocked and says so once.
//
// An item that cannot be read as the store (not JSON, or not of that shape) is copied to
// "<item>.unreadable-<milliseconds since 1970>", never deleted, and the store starts from the
// defaults, saying so once. When the storage refuses to write (full, or turned off by the
// player) the flush fails and its changes stay pending, so the next flush tries again, and
// `unsavedReason` says why until one gets through (the page shows it).

#include <string>

#include "platform/store/BufferedStore.h"

namespace platform {

class WebStorageStore : public BufferedStore {
public:
    /// The name of the storage item the game is kept in.
    static constexpr const char* kDefaultItem = "lantag.store";

    explicit WebStorageStore(std::string item = kDefaultItem);

    enum class LockState { Pending, Held, Refused };
    /// Whether this page holds the store (another tab of the game may).
    LockState lockState() const;

    const std::string& item() const { return item_; }
    /// Where an unreadable item was copied when the store opened, or "" when none was.
    const std::string& movedAsideItem() const { return movedAside_; }

protected:
    bool commit(const std::vector<StoreEntry>& changes) override;

private:
    void open();

    std::string item_;
    std::string movedAside_;
    StoreValues flushed_;  // what the storage item holds
};

}  // namespace platform
