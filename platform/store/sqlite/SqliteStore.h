#pragma once
// The store kept in an SQLite file: one table of (key, type, value). All values are read into
// memory when the store opens; writes are buffered until `flush`, which commits them in one
// transaction. The file uses the write-ahead journal. The commit itself only writes the journal
// (synchronous=NORMAL), so a flush that has returned survives the process being killed without
// the main thread ever waiting for the disk (a scene change flushes several times in one
// frame). A second connection on a thread of the store's own then checkpoints with
// synchronous=FULL after every flush, which puts the flushed state on the disk itself, safe
// from power loss, a moment later. That thread touches only the file, never game code. A power
// loss inside that moment can cost the last flushes, never the file's consistency.
//
// A file that cannot be opened as the store (not a database, damaged, or a database with
// other tables) is renamed "<file>.corrupt-<YYYYmmdd-HHMMSS>" (its journal files beside it
// get the same name plus their own suffix), never deleted, and the store starts from the
// defaults; one warning says where the old file went. A file that cannot be opened at all
// (missing folder, no permission, locked by another process) is left alone: the store then
// works in memory only and says so once.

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
    /// Where an unreadable file was moved when the store opened, or "" when none was.
    const std::string& movedAsidePath() const { return movedAside_; }
    /// Waits until every flush so far is in the file itself, synced (tests and shutdown).
    void waitUntilSynced();

protected:
    bool commit(const std::vector<StoreEntry>& changes) override;

private:
    enum class Opened { Ok, NotAStore, Unavailable };
    void open();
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
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
