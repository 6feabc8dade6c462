#pragma once
// The store kept in an SQLite file: one table of (key, type, value). All values are read into
// memory when the store opens; writes are buffered until `flush`, which commits them in one
// transaction (inside a frame, all the frame's flushes in one, at its end). The file uses the
// write-ahead journal.
//
// A commit is made on the game's own connection, always, before `flush` (or the frame) returns:
// it writes the journal and never syncs, so a flushed value is in the file's journal, where a
// kill of the process cannot take it, without the game's thread waiting for the disk. A thread
// of the store's own then checkpoints after every commit, on connections of its own and in
// SQLite's PASSIVE mode (which never holds a writer back): it syncs the journal, copies it into
// the file and syncs the file, so the flushed state is on the disk itself, safe from power loss,
// a moment later. A power loss inside that moment can cost the last flushes, never the file's
// consistency (see the Syncer in the source for why no sync is needed before then). Opening and
// closing the file do not wait for the disk either.
//
// A file that cannot be used as the store as it is (not a database, a format or schema the
// store cannot write through, triggers or views, a failed integrity check) is renamed
// "<file>.corrupt-<YYYYmmdd-HHMMSS>" (its journal files beside it get the same name plus their
// own suffix), never deleted; whatever of its values could still be read goes into a new file,
// else the store starts from the defaults; one warning says where the old file went. A key or
// string too large to be one of the game's (over 1 KiB and 1 MiB) is refused, not loaded. A commit that fails later is not left
// at that: damage found at a flush or by the syncing thread moves the file aside and writes a
// new one with every value the game holds; any other failure (a journal cut short, an I/O
// error) opens the file again and writes every value into it, and moves it aside for a new one
// when that fails too; a file removed or renamed while the game runs is written again, whole,
// at the next flush. Each says so in one warning. When none of that works, the changes stay
// pending for the next flush and `unsavedReason` says why (the host tells the player at the
// end). A file that cannot be opened at all (missing folder, no permission) is left alone:
// the store then works in memory only and says so once.
//
// One process at a time holds the store: opening takes an exclusive lock on a byte of the
// store file itself (never on a file beside it, which could be removed or replaced under a
// running game). While another running process holds it the store does not touch the file at
// all; it works in memory only and `isHeldElsewhere` says why, so the host can tell the player
// and stop instead of overwriting the other's payments. The lock belongs to the process: two
// stores of one process on one file do not keep each other out.

#include <compare>
#include <condition_variable>
#include <cstdint>
#include <map>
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
    /// Starts the journal afresh on the store's thread when it has grown past a quarter of a
    /// megabyte, so it stays small however long the game runs; never waits for the disk.
    void atQuietMoment() override;
    /// The journal's size as the last commit left it (tests).
    uint64_t journalSize() const { return journalSize_; }

protected:
    bool commit(const std::vector<StoreEntry>& changes) override;

private:
    /// Unsound: a store whose file must not be written any more (damaged, or a schema the
    /// store's writes cannot rely on), whose values could still be read.
    enum class Opened { Ok, NotAStore, Unsound, Unavailable };
    /// How a file that could not be written is met.
    enum class Rewrite { MoveAside, Reopen, Recreate };
    /// The device and inode of a file, or zeros when there is none.
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
        auto operator<=>(const FileIdentity&) const = default;
    };
    struct HeldFile;
    static std::map<FileIdentity, HeldFile>& heldFiles();
    static std::mutex& heldFilesMutex();
    /// `size`, when given, gets the file's size.
    static FileIdentity fileIdentity(const std::string& path, uint64_t* size = nullptr);
    /// Remembers the journal as the last commit left it.
    void noteJournal();
    /// The journal at its name is still the one the connections write, no shorter than it was.
    bool journalIsAsLeft() const;
    bool takeLock();
    void releaseLock();
    void sayHeldElsewhere();
    void open();
    /// A commit failed (`why`): closes the file, moves it aside, or not, as `how` says, opens
    /// the store again and writes every value the game holds. False when that failed too.
    bool rewrite(Rewrite how, const std::string& why);
    bool reopenWithTheGamesValues(std::string& failure);
    /// Says once that flushes fail, and why; false.
    bool failed(const std::string& why);
    Opened tryOpen(StoreValues& values, std::string& why);
    Opened checkSchema(std::string& why);
    Opened checkIntegrity(std::string& why);
    int storedSize(long long rowid, const char* column);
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
    FileIdentity lockedFile_;  // the file whose lock this store holds (zeros: none)
    FileIdentity openedFile_;  // the file the connections have open
    FileIdentity journal_;     // its journal, as the last commit left it
    uint64_t journalSize_ = 0;
    uint64_t journalRestarts_ = 0;  // the syncer's restarts when the journal was last looked at
    bool heldElsewhere_ = false;
    bool opened_ = false;  // the file was opened and read at the start
    bool failing_ = false;  // the last flush failed (said once, until one succeeds)
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
