#pragma once
// The store kept in an SQLite file: one table of (key, type, value). All values are read into
// memory when the store opens; writes are buffered until `flush`, which commits them in one
// transaction. The file uses the write-ahead journal with synchronous=FULL, so a flush that has
// returned survives the process being killed and the machine losing power (NORMAL would only
// survive the former); the price is one fsync per flush, and the game flushes at scene
// changes, not every frame.
//
// A file that cannot be opened as the store (not a database, damaged, or a database with
// other tables) is renamed "<file>.corrupt-<YYYYmmdd-HHMMSS>" (its journal files beside it
// get the same name plus their own suffix), never deleted, and the store starts from the
// defaults; one warning says where the old file went. A file that cannot be opened at all
// (missing folder, no permission, locked by another process) is left alone: the store then
// works in memory only and says so once.

#include <string>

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

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
