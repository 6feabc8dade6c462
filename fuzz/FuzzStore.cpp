// A store file of any content, opened as the game opens it: the store starts (from the file's
// values, or from the defaults with the file moved aside), a flush of the game's values reaches
// a file, and opening it again gives back every value the game held. Where a value did not
// reach the file, the store must have said so: a loss is never silent.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace {

using lantag::fuzz::check;

/// The values the game held, with what it wrote itself on top.
bool holdsAll(const std::vector<platform::StoreEntry>& stored, const std::vector<platform::StoreEntry>& held) {
    for (const platform::StoreEntry& want : held) {
        bool found = false;
        for (const platform::StoreEntry& got : stored) found = found || (got.key == want.key && got.value == want.value);
        if (!found) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static lantag::fuzz::ScratchFolder folder;
    lantag::fuzz::quietLog();
    folder.empty();
    const std::string path = (folder.path() / "store.db").string();
    std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);

    std::vector<platform::StoreEntry> held;
    bool persistent = false;
    {
        platform::SqliteStore store(path);
        check(!store.isHeldElsewhere(), "no other process holds the scratch store");
        store.setInt("FuzzCoins", 195);
        store.setString("FuzzName", "Team Pata");
        store.flush();
        held = store.entries();
        persistent = store.isPersistent();
    }
    if (!persistent) return 0;
    platform::SqliteStore reopened(path);
    check(reopened.isPersistent(), "the file the store wrote opens again");
    check(reopened.movedAsidePath().empty(), "the file the store wrote is not found damaged");
    const bool said = lantag::fuzz::loggedErrors() > 0;
    check(said || reopened.getInt("FuzzCoins") == 195, "a flushed value is in the file, or the store said not");
    check(said || holdsAll(reopened.entries(), held), "every value the game held is in the file, or the store said not");
    return 0;
}
