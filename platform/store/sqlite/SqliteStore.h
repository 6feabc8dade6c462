#pragma once
// The store kept in an SQLite file: one table of (key, type, value). All values are read into
// memory when the store opens; writes are buffered until `flush`, which commits them in one
// transaction (inside a frame, all the frame's flushes in one, at its end). The file uses the
// write-ahead journal. The commit itself only writes the journal and never syncs, so a
// committed flush survives the process being killed without the main thread waiting for the
// disk; opening and closing the file do not wait for it either. A second connection on a thread of the store's own then checkpoints after every
// commit, which syncs the journal, copies it into the file and syncs the file: the flushed
// state is on the disk itself, safe from power loss, a moment later. The same thread restarts
// the journal once all of it is copied, since the first write into a fresh journal syncs the
// journal's header; a commit that comes meanwhile is handed to that thread, which writes it as
// soon as the journal is fresh, so the game's thread never waits for the disk. That thread
// touches only the file, never game code. A power loss
// inside that moment can cost the last flushes, never the file's consistency.
//
// A file that cannot be opened as the store (not a database, damaged, or a database with
// other tables) is renamed "<file>.corrupt-<YYYYmmdd-HHMMSS>" (its journal files beside it
// get the same name plus their own suffix), never deleted, and the store starts from the
// defaults; one warning says where the old file went. Damage found later, at a flush or by
// the syncing thread, is met the same way, except that the game's values are kept: the file
// is moved aside and a new one is written with every value the game holds. A file that
// cannot be opened at all (missing folder, no permission) is left alone: the store then works
// in memory only and says so once.
//
// One process at a time holds the store: opening takes an exclusive lock on "<file>-lock"
// beside it (kept, never removed, so that two processes always lock the same file). While
// another running process holds it the store does not touch the file at all; it works in
// memory only and `isHeldElsewhere` says why, so the host can tell the player and stop
// instead of overwriting the other's payments. The lock belongs to the process: two stores
// of one process on one file do not keep each other out.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/store/BufferedStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore : public BufferedStore {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& path() const { return path_; }
    /// True when flushes reach the file; false when it could not be opened.
    bool isPersistent() const { return db_ != nullptr; }
    /// Where an unreadable or damaged file was last moved, or "" when none was.
    const std::string& movedAsidePath() const { return movedAside_; }
    /// Another running process holds the store: this one keeps its values in memory only.
    bool isHeldElsewhere() const { return heldElsewhere_; }
    /// Waits until every flush so far is in the file itself, synced (tests and shutdown).
    void waitUntilSynced();

protected:
    bool commit(const std::vector<StoreEntry>& changes) override;

private:
    enum class Opened { Ok, NotAStore, Unavailable };
    bool takeLock();
    void open();
    /// The file was found damaged (`why`): moves it aside and writes a new one with every value
    /// the game holds. False when no new file could be made.
    bool replaceDamagedFile(const std::string& why);
    Opened tryOpen(StoreValues& values, std::string& why);
    Opened checkSchema(std::string& why);
    bool readValues(StoreValues& values, std::string& why);
    void close();
    bool moveAside();
    bool execute(const char* sql);
    void startSyncer();
    void stopSyncer();

    /// Checkpoints the journal into the file, synced, whenever asked, on its own connection.
    class Syncer;
    std::unique_ptr<Syncer> syncer_;

    std::string path_;
    std::string movedAside_;
    int lockFile_ = -1;
    bool heldElsewhere_ = false;
    bool failing_ = false;  // the last flush failed (said once, until one succeeds)
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
