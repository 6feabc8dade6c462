#include "platform/store/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE store_values ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'bool', 'string')),"
    " value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO store_values (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM store_values";
// The journal files SQLite may keep beside the store; they move aside with it.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr int kBusyTimeoutMs = 2000;
// The largest key and string value the store reads: the game's are a few dozen bytes, and a
// larger one (a file written by hand, or damaged) is refused rather than loaded.
constexpr int kLongestKey = 1024;
constexpr int kLongestText = 1024 * 1024;
// A journal larger than this is started afresh at the next quiet moment (and at opening), so
// it stays small through any number of matches; one that reaches the second size between quiet
// moments (a scene that flushes every frame for a while) is started afresh at once, the game's
// next commit waiting the moment that takes.
constexpr uint64_t kJournalRestartBytes = 256 * 1024;
constexpr uint64_t kJournalMostBytes = 768 * 1024;
// The syncer's count of restarts as noted when a restart overlapped the look (no count is it).
constexpr uint64_t kRestartInDoubt = UINT64_MAX;
// The byte of the store file a running game locks: SQLite's own are at 1 GiB and just above.
// The lock is the open file's (not the process's), so SQLite letting go of all of its own locks
// on the file does not let go of it.
constexpr off_t kLockByte = 0x7ffffff0;
#ifdef F_OFD_SETLK
constexpr int kLockCommand = F_OFD_SETLK;
#else
constexpr int kLockCommand = F_SETLK;
#endif

std::error_code& ignoredError() {
    thread_local std::error_code ignored;
    return ignored;
}

const char* typeName(StoredValue::Type type) {
    switch (type) {
        case StoredValue::Type::Int: return "int";
        case StoredValue::Type::Bool: return "bool";
        case StoredValue::Type::String: return "string";
    }
    return "int";
}

// A failure that says the file's content is not a store; every other failure is about
// reaching the file (permissions, locks, the disk) and leaves the file alone.
bool isContentFailure(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A failure to reach the file rather than a fault of what it holds: the file is left alone.
// Everything else while opening and reading it ("unsupported file format", a schema the
// store's statements cannot run on, damage) says the file itself is wrong.
bool isAccessFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS: return true;
        default: return false;
    }
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// The value of one row, or false when the row does not hold a value of its declared type.
bool rowValue(sqlite3_stmt* row, StoredValue& value) {
    const std::string type = columnText(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == "string" && storage == SQLITE_TEXT) {
        value = StoredValue::ofString(columnText(row, 2));
        return true;
    }
    if (storage != SQLITE_INTEGER) return false;
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    if (type == "bool" && (number == 0 || number == 1)) {
        value = StoredValue::ofBool(number == 1);
        return true;
    }
    if (type == "int" && number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max()) {
        value = StoredValue::ofInt(static_cast<int32_t>(number));
        return true;
    }
    return false;
}

// "20240131-235959": wall-clock time, used only to name a file moved aside.
std::string fileTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// A name beside `path` that no file has yet.
std::string asideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + fileTimeStamp();
    std::string name = base;
    for (int n = 2; exists(name) || exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}


// Writes `changes` in one transaction on `db` with its prepared upsert; false (rolled back)
// with SQLite's code and message when it failed.
bool writeChanges(sqlite3* db, sqlite3_stmt* upsert, const std::vector<StoreEntry>& changes, int& failure,
                  std::string& why) {
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < changes.size(); ++i) {
        const StoreEntry& change = changes[i];
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        sqlite3_bind_text(upsert, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, typeName(change.value.type), -1, SQLITE_STATIC);
        if (change.value.type == StoredValue::Type::String) {
            sqlite3_bind_text(upsert, 3, change.value.text.data(), static_cast<int>(change.value.text.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int(upsert, 3, change.value.number);
        }
        ok = sqlite3_step(upsert) == SQLITE_DONE;
    }
    sqlite3_reset(upsert);
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        failure = sqlite3_extended_errcode(db);
        why = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

}  // namespace

// The store files this process holds: each locked once, through one descriptor kept open until
// the last store of the process on it closes (two stores of one process share the lock).
struct SqliteStore::HeldFile {
    int descriptor = -1;
    int users = 0;
};

std::map<SqliteStore::FileIdentity, SqliteStore::HeldFile>& SqliteStore::heldFiles() {
    static std::map<FileIdentity, HeldFile> files;
    return files;
}

std::mutex& SqliteStore::heldFilesMutex() {
    static std::mutex mutex;
    return mutex;
}

// The store's own thread and connections. After every commit of the game's it checkpoints
// (PASSIVE: it never holds the game's connection back): syncs the journal, copies it into the
// file and syncs the file. The journal is never started again from its beginning while the
// game runs: a read transaction of this thread's (`held_`) keeps a snapshot that SQLite will
// not restart the journal under. A restart writes a fresh journal header, which SQLite must
// sync before the frames after it, else a power loss could revive old frames over newer pages;
// with none, the game's connection can write without syncing (synchronous = OFF) and the
// journal it appends to stays consistent after a power loss (a prefix of its commits). The
// journal grows by a page or two a commit (a tournament: about a megabyte) and is copied in
// and removed when the store closes. That thread touches only the file, never game code.
class SqliteStore::Syncer {
public:
    explicit Syncer(const std::string& path) : path_(path) {
        // At NORMAL, checkpoints sync the journal before copying it and the file after.
        bool ok = openConnection(path, db_) && execute(db_, "PRAGMA synchronous = NORMAL") &&
                  execute(db_, "PRAGMA wal_autocheckpoint = 0");
        for (sqlite3*& holder : holders_) ok = ok && openConnection(path, holder);
        if (!ok || !hold(0)) {
            closeConnections();
            return;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~Syncer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        closeConnections();
    }
    bool isRunning() const { return thread_.joinable(); }
    /// When it stops, nothing more is copied from the journal (a journal in doubt).
    void copyNothingMoreAtTheEnd() { copyAtTheEnd_ = false; }
    /// A checkpoint found the file damaged.
    bool foundDamage() const { return foundDamage_; }
    /// Starts the journal afresh, from nothing, once everything in it is in the file (never
    /// waits). The game's commits meanwhile wait for the moment it takes, no longer.
    void restartJournalSoon() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            restartWanted_ = true;
            ++requested_;
        }
        wake_.notify_one();
    }
    /// How many times the journal was started afresh: each time the game's connection finds it
    /// shorter than it left it, rightly.
    uint64_t restarts() const { return restarts_.load(); }

    /// A commit of the game's is in the journal: checkpoint it (never waits for the disk).
    void committed() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++requested_;
        }
        wake_.notify_one();
    }
    void waitUntilDone() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return completed_ == requested_; });
    }

private:
    static bool openConnection(const std::string& path, sqlite3*& db) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            return false;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        return true;
    }
    static bool execute(sqlite3* db, const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void closeConnections() {
        for (sqlite3*& holder : holders_) {
            sqlite3_close(holder);
            holder = nullptr;
        }
        sqlite3_close(db_);
        db_ = nullptr;
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return completed_ != requested_ || stopping_; });
            const bool last = stopping_;
            const uint64_t target = requested_;
            const bool first = completed_ == 0;
            const bool restart = restartWanted_;
            restartWanted_ = false;
            lock.unlock();
            if (first) syncFileAsOpened();
            if (last) {
                // Everything goes into the file now; the game's connection, closing last,
                // then finds the journal all copied and removes it.
                execute(holders_[held_], "COMMIT");
                if (copyAtTheEnd_) checkpoint();
            } else {
                checkpointAll();
                if (restart || journalBytes() > kJournalMostBytes) restartJournal();
            }
            lock.lock();
            completed_ = target;
            done_.notify_all();
            if (last) return;
        }
    }

    // Copies what the held snapshot allows; when the game has committed past it, holds the
    // newest snapshot instead (the old one let go only after) and copies the rest.
    void checkpointAll() {
        int frames = 0, copied = 0;
        if (!checkpoint(&frames, &copied) || frames <= copied) return;
        const int other = 1 - held_;
        if (!hold(other)) {
            execute(holders_[other], "COMMIT");
            return;
        }
        execute(holders_[held_], "COMMIT");
        held_ = other;
        checkpoint();
    }

    bool hold(int which) {
        return execute(holders_[which], "BEGIN; SELECT count(*) FROM sqlite_schema");
    }

    uint64_t journalBytes() const {
        uint64_t size = 0;
        fileIdentity(path_ + "-wal", &size);
        return size;
    }

    // Copies the whole journal into the file, syncs it and cuts the journal to nothing (all
    // snapshots let go of first, so nothing still reads it). A power loss at any point leaves
    // a consistent file: until the next checkpoint syncs the journal, which makes its cut and
    // its new beginning durable together, no page of the new journal reaches the file, so the
    // disk holds either the old journal (all of it already in the file) or a prefix of the new.
    void restartJournal() {
        execute(holders_[held_], "COMMIT");
        // Counted as it begins and as it ends (odd: under way), so the game's connection can
        // tell a look at the journal that a restart overlapped.
        ++restarts_;
        const int result = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        ++restarts_;
        if (isContentFailure(result)) foundDamage_ = true;
        hold(held_);
    }

    // The game's connection opens (and may create) the file without waiting for the disk;
    // the file and its folder are synced here instead.
    void syncFileAsOpened() {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods) {
            file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
        }
        const std::string folder = std::filesystem::path(path_).parent_path().string();
        const int directory = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory >= 0) {
            ::fsync(directory);
            ::close(directory);
        }
    }

    bool checkpoint(int* frames = nullptr, int* copied = nullptr) {
        const int result = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, frames, copied);
        if (isContentFailure(result)) foundDamage_ = true;
        return result == SQLITE_OK;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3* holders_[2] = {nullptr, nullptr};  // read transactions that keep the journal from restarting
    int held_ = 0;                              // the one holding a snapshot now
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t requested_ = 1;  // the first: syncing the file as the game's connection opened it
    uint64_t completed_ = 0;
    bool stopping_ = false;
    bool restartWanted_ = false;
    std::atomic<uint64_t> restarts_{0};
    std::atomic<bool> foundDamage_{false};
    std::atomic<bool> copyAtTheEnd_{true};
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    if (!takeLock()) {
        sayHeldElsewhere();
        return;
    }
    open();
    startSyncer();
}

SqliteStore::~SqliteStore() {
    stopSyncer();
    close();
    releaseLock();  // after the file is closed: the next process may have it
}

bool SqliteStore::takeLock() {
    const FileIdentity before = fileIdentity(path_);
    {
        std::lock_guard<std::mutex> guard(heldFilesMutex());
        auto held = heldFiles().find(before);
        if (before != FileIdentity{} && held != heldFiles().end()) {
            ++held->second.users;
            lockedFile_ = before;
            return true;
        }
    }
    const int file = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // No lock where the store cannot be opened either: open() says so.
    if (file < 0) return true;
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = kLockByte;
    byte.l_len = 1;
    if (fcntl(file, kLockCommand, &byte) != 0) {
        const bool held = errno == EACCES || errno == EAGAIN;
        ::close(file);
        if (!held) return true;  // a file system without locks: go on unguarded
        heldElsewhere_ = true;
        return false;
    }
    struct stat status {};
    fstat(file, &status);
    lockedFile_ = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    std::lock_guard<std::mutex> guard(heldFilesMutex());
    heldFiles()[lockedFile_] = {file, 1};
    return true;
}

void SqliteStore::sayHeldElsewhere() {
    log::error("store: " + path_ + " is held by another running game; this one keeps its state in memory only");
    failing_ = true;  // said
}

void SqliteStore::releaseLock() {
    if (lockedFile_ == FileIdentity{}) return;
    std::lock_guard<std::mutex> guard(heldFilesMutex());
    auto held = heldFiles().find(lockedFile_);
    lockedFile_ = {};
    if (held == heldFiles().end() || --held->second.users > 0) return;
    // Closing it lets go of every lock this process has on the file, SQLite's too: only ever
    // once the last store of the process on the file has closed its connections.
    ::close(held->second.descriptor);
    heldFiles().erase(held);
}

void SqliteStore::startSyncer() {
    if (!db_) return;
    auto syncer = std::make_unique<Syncer>(path_);
    // Without its thread the commits sync themselves, at the main thread's expense. With it,
    // the game's connection never syncs: not its commits, nor the header of the journal it
    // starts in an empty journal file, nor the checkpoint as it closes, which finds everything
    // copied and synced already.
    if (syncer->isRunning() && execute("PRAGMA synchronous = OFF") && execute("PRAGMA wal_autocheckpoint = 0")) {
        syncer_ = std::move(syncer);
        // A large journal found at the start (the game was ended while it grew) is copied in
        // and started afresh at once, on the store's thread.
        atQuietMoment();
        noteJournal();
    } else {
        execute("PRAGMA synchronous = FULL");
    }
}

void SqliteStore::stopSyncer() { syncer_.reset(); }

void SqliteStore::waitUntilSynced() {
    if (syncer_) syncer_->waitUntilDone();
}

void SqliteStore::open() {
    StoreValues values;
    std::string why;
    Opened opened = tryOpen(values, why);
    // What could be read of a file that is moved aside goes into the new one.
    std::vector<StoreEntry> salvaged;
    if (opened == Opened::NotAStore || opened == Opened::Unsound) {
        if (opened == Opened::Unsound) salvaged = values.entries();
        close();
        if (moveAside()) {
            log::warning("store: " + path_ + " could not be used as the store (" + why + "); it was moved to " +
                         movedAside_ +
                         (salvaged.empty() ? std::string(" and the game starts from the defaults")
                                           : " and a new store was written with the " +
                                                 std::to_string(salvaged.size()) + " values that could be read"));
            values.clear();
            // The lock went aside with the old file: the new one is locked before it is made.
            releaseLock();
            if (!takeLock()) {
                sayHeldElsewhere();
                return;
            }
            opened = tryOpen(values, why);
            if (opened == Opened::Ok && !salvaged.empty()) {
                int code = SQLITE_OK;
                if (writeChanges(db_, upsert_, salvaged, code, why)) {
                    for (StoreEntry& entry : salvaged) values.put(entry.key, std::move(entry.value));
                } else {
                    opened = Opened::Unavailable;
                }
            }
        } else {
            opened = Opened::Unavailable;
            why = "it is not a store and could not be moved aside";
        }
    }
    if (opened != Opened::Ok) {
        close();
        log::error("store: cannot open " + path_ + " (" + why +
                   "); the game's state will not be kept after it ends");
        failing_ = true;  // said
        return;
    }
    opened_ = true;
    load(std::move(values));
}

SqliteStore::FileIdentity SqliteStore::fileIdentity(const std::string& path, uint64_t* size) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    if (size) *size = static_cast<uint64_t>(status.st_size);
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

void SqliteStore::noteJournal() {
    // The syncer's restarts are read before and after the journal is looked at: a look that a
    // restart overlapped is in doubt, and the next look takes a shorter journal as the restart's.
    const uint64_t before = syncer_ ? syncer_->restarts() : 0;
    journal_ = fileIdentity(path_ + "-wal", &journalSize_);
    const uint64_t after = syncer_ ? syncer_->restarts() : 0;
    journalRestarts_ = before == after && before % 2 == 0 ? before : kRestartInDoubt;
}

bool SqliteStore::journalIsAsLeft() const {
    // The journal only grows while the game runs, but when the store's own thread starts it
    // afresh at a quiet moment.
    if (journal_ == FileIdentity{}) return true;
    uint64_t size = 0;
    const FileIdentity now = fileIdentity(path_ + "-wal", &size);
    if (syncer_ && syncer_->restarts() != journalRestarts_) return now == journal_;
    return now == journal_ && size >= journalSize_;
}

void SqliteStore::atQuietMoment() {
    if (syncer_ && journalSize_ > kJournalRestartBytes) syncer_->restartJournalSoon();
}

SqliteStore::Opened SqliteStore::tryOpen(StoreValues& values, std::string& why) {
    const int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failure = [&](int failed) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(failed);
        return isAccessFailure(failed) ? Opened::Unavailable : Opened::NotAStore;
    };
    if (code != SQLITE_OK) return failure(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Opening writes only what a new file needs (its table, the journal's mode), and the
    // syncing thread syncs the file right after: nothing here waits for the disk.
    if (!execute("PRAGMA synchronous = OFF")) return failure(sqlite3_errcode(db_));
    // The schema is checked before anything is written, so a file that is not ours is moved
    // aside as it was.
    Opened sound = checkSchema(why);
    if (sound == Opened::Ok) sound = checkIntegrity(why);
    if (sound == Opened::Unsound) {
        // Not to be written any more, but whatever of the player's it still holds is read.
        std::string unread;
        readValues(values, unread);
        return sound;
    }
    if (sound != Opened::Ok) return sound;
    // journal_mode answers with the mode it got: a file that stays out of WAL is refused
    // rather than run without the durability the game relies on.
    sqlite3_stmt* mode = nullptr;
    int step = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(mode);
    const bool wal = step == SQLITE_ROW && columnText(mode, 0) == "wal";
    sqlite3_finalize(mode);
    if (step != SQLITE_ROW) return failure(sqlite3_errcode(db_));
    if (!wal) {
        why = "the write-ahead journal is not available";
        return Opened::Unavailable;
    }
    if (!readValues(values, why)) return failure(sqlite3_errcode(db_));
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK) return failure(sqlite3_errcode(db_));
    openedFile_ = fileIdentity(path_);
    noteJournal();
    return Opened::Ok;
}

// A new (empty) database gets the table; a database with tables must have ours, as ours:
// the three columns with the key as its primary key (the store's writes rely on it), and no
// trigger or view that could change or hide what the store writes.
SqliteStore::Opened SqliteStore::checkSchema(std::string& why) {
    auto failure = [&] {
        why = sqlite3_errmsg(db_);
        return isAccessFailure(sqlite3_errcode(db_)) ? Opened::Unavailable : Opened::NotAStore;
    };
    sqlite3_stmt* objects = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT count(CASE WHEN type = 'table' THEN 1 END),"
                           " count(CASE WHEN type = 'table' AND name = 'store_values' THEN 1 END),"
                           " count(CASE WHEN type IN ('trigger', 'view') THEN 1 END)"
                           " FROM sqlite_schema",
                           -1, &objects, nullptr) != SQLITE_OK ||
        sqlite3_step(objects) != SQLITE_ROW) {
        const Opened result = failure();
        sqlite3_finalize(objects);
        return result;
    }
    const int tableCount = sqlite3_column_int(objects, 0);
    const bool hasOurs = sqlite3_column_int(objects, 1) > 0;
    const int triggersAndViews = sqlite3_column_int(objects, 2);
    sqlite3_finalize(objects);
    if (tableCount == 0 && triggersAndViews == 0) return execute(kCreateTable) ? Opened::Ok : failure();
    if (!hasOurs) {
        why = "a database without the store's table";
        return Opened::NotAStore;
    }
    if (triggersAndViews > 0) {
        why = "the database has triggers or views, which could change what the store writes";
        return Opened::Unsound;
    }
    // The store reads its rows by row id: a table without them cannot be its own.
    sqlite3_stmt* rowids = nullptr;
    const int rowidsPrepared = sqlite3_prepare_v2(db_, "SELECT rowid FROM store_values LIMIT 0", -1, &rowids, nullptr);
    sqlite3_finalize(rowids);
    if (rowidsPrepared != SQLITE_OK) {
        why = "the store's table has no row ids";
        return Opened::NotAStore;
    }
    // name:primary-key position, for every column.
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name || ':' || pk FROM pragma_table_info('store_values') ORDER BY cid", -1,
                           &columns, nullptr) != SQLITE_OK) {
        return failure();
    }
    std::string names;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(columns)) == SQLITE_ROW) names += columnText(columns, 0) + ",";
    const Opened result = step == SQLITE_DONE ? Opened::Ok : failure();
    sqlite3_finalize(columns);
    if (result != Opened::Ok) return result;
    if (names == "key:1,type:0,value:0,") return Opened::Ok;
    why = "the store's table is not as the store makes it (its columns or its key)";
    return Opened::Unsound;
}

// A file whose pages do not hold together (a damaged header, free list or index) reads as
// if nothing were wrong until a write meets the damage: it is found before anything is read.
SqliteStore::Opened SqliteStore::checkIntegrity(std::string& why) {
    sqlite3_stmt* check = nullptr;
    int step = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(check);
    const std::string verdict = step == SQLITE_ROW ? columnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (step != SQLITE_ROW) {
        why = sqlite3_errmsg(db_);
        return isAccessFailure(sqlite3_errcode(db_)) ? Opened::Unavailable : Opened::NotAStore;
    }
    if (verdict == "ok") return Opened::Ok;
    why = "its integrity check failed: " + verdict;
    return Opened::Unsound;
}

// The size in bytes of a text or blob held in `column` of row `rowid`, read from the row's
// header without loading the value; -1 when it cannot be told.
int SqliteStore::storedSize(long long rowid, const char* column) {
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(db_, "main", "store_values", column, rowid, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return -1;
    }
    const int bytes = sqlite3_blob_bytes(blob);
    sqlite3_blob_close(blob);
    return bytes;
}

bool SqliteStore::readValues(StoreValues& values, std::string& why) {
    // First each row's id and what its key and value are, which loads neither; a row whose
    // key or value is too long to be one of the game's is refused before it is read.
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* row = nullptr;
    auto done = [&](bool ok) {
        if (!ok) why = sqlite3_errmsg(db_);
        sqlite3_finalize(rows);
        sqlite3_finalize(row);
        return ok;
    };
    if (sqlite3_prepare_v2(db_, "SELECT rowid, typeof(key), typeof(value) FROM store_values", -1, &rows,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT key, type, value FROM store_values WHERE rowid = ?1", -1, &row, nullptr) !=
            SQLITE_OK) {
        return done(false);
    }
    int step = SQLITE_ROW;
    int unusable = 0;
    int tooLarge = 0;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(rows, 0);
        const std::string keyKind = columnText(rows, 1);
        const std::string valueKind = columnText(rows, 2);
        const bool valueHasSize = valueKind == "text" || valueKind == "blob";
        if (keyKind != "text" || storedSize(rowid, "key") > kLongestKey ||
            (valueHasSize && storedSize(rowid, "value") > kLongestText)) {
            ++tooLarge;
            continue;
        }
        sqlite3_reset(row);
        sqlite3_bind_int64(row, 1, rowid);
        if (sqlite3_step(row) != SQLITE_ROW) return done(false);
        StoredValue value;
        if (rowValue(row, value)) {
            values.put(columnText(row, 0), std::move(value));
        } else {
            ++unusable;
        }
    }
    if (step != SQLITE_DONE) return done(false);
    if (unusable > 0) {
        log::warning("store: " + path_ + ": " + std::to_string(unusable) +
                     " value(s) not of their recorded type were ignored (they read as the defaults)");
    }
    if (tooLarge > 0) {
        log::warning("store: " + path_ + ": " + std::to_string(tooLarge) +
                     " row(s) with a key or value too large to be the game's were refused, not loaded (they read"
                     " as the defaults)");
    }
    return done(true);
}

bool SqliteStore::commit(const std::vector<StoreEntry>& changes) {
    if (heldElsewhere_) return failed("another running game holds " + path_);
    if (!db_) {
        // A file that could not be opened at the start is left alone (its values were never
        // read, so writing the game's over them would lose the player's); one that went away
        // while the game ran is tried again at every flush.
        if (!opened_) return failed("the store file " + path_ + " could not be opened");
        std::string failure;
        if (!reopenWithTheGamesValues(failure)) return failed("writing " + path_ + " failed (" + failure + ")");
        log::warning("store: " + path_ + " could be written again; it was, with the game's values");
        failing_ = false;
        return true;
    }
    if (syncer_ && syncer_->foundDamage()) return rewrite(Rewrite::MoveAside, "damage found while syncing it");
    // What is written into a file or journal that is no longer the one at its name is lost
    // with the process: both are looked at first (two stat calls, no disk wait).
    if (fileIdentity(path_) != openedFile_) return rewrite(Rewrite::Recreate, "it was removed or replaced");
    if (!journalIsAsLeft()) return rewrite(Rewrite::Reopen, "its journal was cut short, removed or replaced");
    int failure = SQLITE_OK;
    std::string why;
    if (writeChanges(db_, upsert_, changes, failure, why)) {
        noteJournal();
        if (syncer_) syncer_->committed();
        failing_ = false;
        return true;
    }
    // The file says it is damaged: aside with it. Anything else (a journal cut short, an
    // I/O error): open it again, and if that does not help, aside with it too.
    return rewrite(isContentFailure(failure) ? Rewrite::MoveAside : Rewrite::Reopen, why);
}

bool SqliteStore::rewrite(Rewrite how, const std::string& why) {
    if (syncer_) syncer_->copyNothingMoreAtTheEnd();
    stopSyncer();
    // Closing copies nothing from a journal in doubt into the file.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    releaseLock();
    if (how == Rewrite::Recreate) {
        // The journal files at the name belong to the file that went away, not to the one
        // written next: every value is written into that one anyway.
        for (const char* suffix : kJournalSuffixes) std::filesystem::remove(path_ + suffix, ignoredError());
    }
    if (how == Rewrite::MoveAside && !moveAside()) {
        return failed(path_ + " is damaged (" + why + ") and could not be moved aside");
    }
    std::string failure;
    bool written = reopenWithTheGamesValues(failure);
    if (!written && how == Rewrite::Reopen && !heldElsewhere_ && moveAside()) {
        how = Rewrite::MoveAside;
        written = reopenWithTheGamesValues(failure);
    }
    if (!written) return failed("writing " + path_ + " failed (" + why + "), and so did writing it again (" + failure + ")");
    std::string said = "store: " + path_;
    switch (how) {
        case Rewrite::MoveAside:
            said += " could not be written (" + why + "); it was moved to " + movedAside_ + " and a new store was written";
            break;
        case Rewrite::Reopen: said += " could not be written (" + why + "); it was opened again and written"; break;
        case Rewrite::Recreate: said += " " + why + " while the game ran; it was written again"; break;
    }
    log::warning(said + " with the game's values");
    failing_ = false;
    return true;
}

bool SqliteStore::reopenWithTheGamesValues(std::string& failure) {
    if (!takeLock()) {
        failure = "another running game holds it now";
        return false;
    }
    StoreValues ignored;
    if (tryOpen(ignored, failure) != Opened::Ok) {
        close();
        releaseLock();
        return false;
    }
    int code = SQLITE_OK;
    if (!writeChanges(db_, upsert_, entries(), code, failure)) {
        close();
        releaseLock();
        return false;
    }
    startSyncer();
    if (syncer_) syncer_->committed();
    return true;
}

bool SqliteStore::failed(const std::string& why) {
    if (!failing_) log::error("store: " + why + "; the game's changes are kept for the next flush");
    failing_ = true;
    setUnsavedReason(why);
    return false;
}

bool SqliteStore::execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void SqliteStore::close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::moveAside() {
    const std::string aside = asideName(path_);
    std::error_code failed;
    std::filesystem::rename(path_, aside, failed);
    if (failed) return false;
    for (const char* suffix : kJournalSuffixes) {
        if (exists(path_ + suffix)) std::filesystem::rename(path_ + suffix, aside + suffix, failed);
    }
    movedAside_ = aside;
    return true;
}

}  // namespace platform
