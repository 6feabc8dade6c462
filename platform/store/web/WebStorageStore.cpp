/*
 * Keeps the game's values in one local storage item by passing them between C++ and JavaScript
 * through small bridge functions. The constructor asks for the lock and at once reads the item
 * into a list parked on `Module`, which `open` copies entry by entry into `flushed_` and then
 * hands to `load`. `commit` goes the other way: it merges the changes into a copy of `flushed_`,
 * builds a JavaScript object from it and stores that as JSON. The lock's answer comes later
 * through the browser's event loop, so reading does not depend on it but writing does.
 */
#include "platform/store/web/WebStorageStore.h"

#include <emscripten.h>

#include <utility>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Reads the item into a list the C++ side takes entry by entry. Returns the number of
// entries, -1 when there is no item (a first start), -2 when it cannot be read as the store.
EM_JS(int, lantag_store_read, (const char* item), {
    var name = UTF8ToString(item);
    var text = null;
    try {
        text = window.localStorage.getItem(name);
    } catch (e) {
        // Storage that throws on access is treated like a missing item: there is nothing to move
        // aside, so the store just starts empty.
        return -1;
    }
    if (text === null) return -1;
    var list = [];
    try {
        var data = JSON.parse(text);
        if (data === null || typeof data !== 'object' || Array.isArray(data)) return -2;
        for (var key in data) {
            var entry = data[key];
            if (entry === null || typeof entry !== 'object') return -2;
            // The number must fit a C++ int, as it crosses the bridge as one: 2147483647 is
            // accepted, while 2147483648 or 1.5 makes the whole item unreadable.
            if (entry.t === 'i' && Number.isInteger(entry.v) && entry.v >= -2147483648 && entry.v <= 2147483647) {
                list.push([key, 0, entry.v, ""]);
            } else if (entry.t === 'b' && typeof entry.v === 'boolean') {
                list.push([key, 1, entry.v ? 1 : 0, ""]);
            } else if (entry.t === 's' && typeof entry.v === 'string') {
                list.push([key, 2, 0, entry.v]);
            } else {
                // One bad entry rejects the whole item. The list is published on `Module` only
                // after the loop, so a rejected read leaves nothing to release.
                return -2;
            }
        }
    } catch (e) {
        return -2;
    }
    Module.lantagStoreRead = list;
    return list.length;
});

// Entry `index` of the last read: its type (0 int, 1 bool, 2 string), its number, and the
// UTF-8 lengths of its key and text.
EM_JS(int, lantag_store_entry_type, (int index), { return Module.lantagStoreRead[index][1]; });
EM_JS(int, lantag_store_entry_number, (int index), { return Module.lantagStoreRead[index][2]; });
// `field` 0 picks the key and any other value the text. The length is in UTF-8 bytes without the
// terminator, unlike JavaScript's own string length.
EM_JS(int, lantag_store_entry_length, (int index, int field), {
    return lengthBytesUTF8(Module.lantagStoreRead[index][field === 0 ? 0 : 3]);
});
EM_JS(void, lantag_store_entry_copy, (int index, int field, char* out, int size), {
    stringToUTF8(Module.lantagStoreRead[index][field === 0 ? 0 : 3], out, size);
});
EM_JS(void, lantag_store_read_done, (), { delete Module.lantagStoreRead; });

// Copies the unreadable item aside; returns the length of the new name (0 when it failed).
EM_JS(int, lantag_store_move_aside, (const char* item, char* out, int size), {
    var name = UTF8ToString(item);
    var aside = name + '.unreadable-' + Date.now();
    try {
        // The copy comes before the removal, so if the storage has no room for it the exception
        // leaves the original in place.
        window.localStorage.setItem(aside, window.localStorage.getItem(name));
        window.localStorage.removeItem(name);
    } catch (e) {
        return 0;
    }
    stringToUTF8(aside, out, size);
    return lengthBytesUTF8(aside);
});

// Asks for the lock of the item, kept as long as the page lives. Module.lantagStoreLocks[item]
// becomes 1 (held) or 2 (refused: another tab holds it); 3 where the browser has no locks.
EM_JS(void, lantag_store_lock, (const char* item), {
    var name = UTF8ToString(item);
    var locks = Module.lantagStoreLocks || (Module.lantagStoreLocks = {});
    locks[name] = 0;
    if (!navigator.locks) {
        locks[name] = 3;
        return;
    }
    navigator.locks.request(name, { ifAvailable: true }, function(lock) {
        if (!lock) {
            locks[name] = 2;
            return null;
        }
        locks[name] = 1;
        // The browser keeps the lock until this promise settles. It never does, so only the end of
        // the page releases it.
        return new Promise(function() {});
    });
});

// An item with no recorded answer gives 0, the same as a request still waiting.
EM_JS(int, lantag_store_lock_state, (const char* item), {
    return Module.lantagStoreLocks ? Module.lantagStoreLocks[UTF8ToString(item)] || 0 : 0;
});

// Building the item to write, entry by entry, then writing it in one go.
EM_JS(void, lantag_store_write_begin, (), { Module.lantagStoreWrite = {}; });
EM_JS(void, lantag_store_write_entry, (const char* key, int type, int number, const char* text), {
    var k = UTF8ToString(key);
    if (type === 0) Module.lantagStoreWrite[k] = {t: 'i', v: number};
    else if (type === 1) Module.lantagStoreWrite[k] = {t: 'b', v: number !== 0};
    else Module.lantagStoreWrite[k] = {t: 's', v: UTF8ToString(text)};
});
EM_JS(int, lantag_store_write_end, (const char* item), {
    var data = JSON.stringify(Module.lantagStoreWrite);
    delete Module.lantagStoreWrite;
    try {
        // `setItem` throws when the quota is exceeded; the catch turns that into 0 for `commit` to
        // report.
        window.localStorage.setItem(UTF8ToString(item), data);
        return 1;
    } catch (e) {
        return 0;
    }
});

std::string readEntryText(int index, int field) {
    const int length = lantag_store_entry_length(index, field);
    // One byte more than the text, because `stringToUTF8` also writes a terminator within the size
    // it is given. A key "é" has length 2, is copied into 3 bytes and cut back to 2.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    lantag_store_entry_copy(index, field, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

StoredValue readEntryValue(int index) {
    switch (lantag_store_entry_type(index)) {
        case 0: return StoredValue::ofInt(lantag_store_entry_number(index));
        case 1: return StoredValue::ofBool(lantag_store_entry_number(index) != 0);
        default: return StoredValue::ofString(readEntryText(index, 1));
    }
}

// These codes must match the ones `lantag_store_read` produces and `lantag_store_write_entry`
// expects.
int typeCode(StoredValue::Type type) {
    switch (type) {
        case StoredValue::Type::Int: return 0;
        case StoredValue::Type::Bool: return 1;
        case StoredValue::Type::String: return 2;
    }
    return 0;
}

}  // namespace

WebStorageStore::WebStorageStore(std::string item) : item_(std::move(item)) {
    lantag_store_lock(item_.c_str());
    open();
}

WebStorageStore::LockState WebStorageStore::lockState() const {
    switch (lantag_store_lock_state(item_.c_str())) {
        case 1: return LockState::Held;
        case 2: return LockState::Refused;
        // A browser without locks counts as held, otherwise `commit` would refuse every flush
        // there.
        case 3:
            log::warnOnce("store-lock:" + item_, "store: this browser cannot lock the saved game; two tabs of the game would overwrite each other");
            return LockState::Held;
        default: return LockState::Pending;
    }
}

void WebStorageStore::open() {
    const int count = lantag_store_read(item_.c_str());
    if (count == -2) {
        char aside[256] = {};
        if (lantag_store_move_aside(item_.c_str(), aside, sizeof aside) > 0) movedAside_ = aside;
        log::warnOnce("store:" + item_, "store: the saved game in '" + item_ + "' cannot be read; " +
                                            (movedAside_.empty() ? std::string("it was left as it is")
                                                                 : "it was kept as '" + movedAside_ + "'") +
                                            " and the game starts afresh");
        return;
    }
    // No item yet: `flushed_` stays empty, and the first successful commit creates the item.
    if (count < 0) return;
    for (int i = 0; i < count; ++i) flushed_.put(readEntryText(i, 0), readEntryValue(i));
    // Releases the JavaScript list, which must outlive the loop because each entry is fetched from
    // it by index.
    lantag_store_read_done();
    load(flushed_);
}

bool WebStorageStore::commit(const std::vector<StoreEntry>& changes) {
    // Without the lock another tab may own the saved game: nothing is written over it.
    if (lockState() != LockState::Held) {
        setUnsavedReason("another tab of the game holds the saved game");
        return false;
    }
    // Works on a copy because the item is replaced whole: unchanged values must be written along
    // with the changed ones, and a refused write must leave `flushed_` matching what the storage
    // still holds.
    StoreValues next = flushed_;
    for (const StoreEntry& change : changes) next.put(change.key, change.value);
    lantag_store_write_begin();
    for (const StoreEntry& entry : next.entries()) {
        lantag_store_write_entry(entry.key.c_str(), typeCode(entry.value.type), entry.value.number,
                                 entry.value.text.c_str());
    }
    if (!lantag_store_write_end(item_.c_str())) {
        log::warnOnce("store-write:" + item_, "store: the browser's storage refused to keep the game; it stays unsaved for now");
        setUnsavedReason("the browser's storage refused to keep it (full, or turned off)");
        return false;
    }
    // Only now does the item hold `next`, so later commits may build on it.
    flushed_ = std::move(next);
    return true;
}

}  // namespace platform
