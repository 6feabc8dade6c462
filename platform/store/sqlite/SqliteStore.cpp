#include "platform/store/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <limits>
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
constexpr const char* kLockSuffix = "-lock";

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

}  // namespace

class SqliteStore::Syncer {
public:
    explicit Syncer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        thread_ = std::thread([this] { run(); });
    }
    ~Syncer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close(db_);
    }
    bool isRunning() const { return db_ != nullptr; }
    /// The last checkpoint found the file damaged.
    bool foundDamage() const { return foundDamage_; }
    void requestCheckpoint() {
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
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return completed_ != requested_ || stopping_; });
            const bool last = stopping_;
            const uint64_t target = requested_;
            lock.unlock();
            // Syncs the journal, copies it into the file and syncs the file.
            const int result = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (isContentFailure(result)) foundDamage_ = true;
            lock.lock();
            completed_ = target;
            done_.notify_all();
            if (last) return;
        }
    }

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t requested_ = 0;
    uint64_t completed_ = 0;
    bool stopping_ = false;
    std::atomic<bool> foundDamage_{false};
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    if (!takeLock()) {
        log::error("store: " + path_ + " is held by another running game; this one keeps its state in memory only");
        return;
    }
    open();
    startSyncer();
}

SqliteStore::~SqliteStore() {
    stopSyncer();
    close();
    if (lockFile_ >= 0) ::close(lockFile_);  // after the file is closed: the next process may have it
}

bool SqliteStore::takeLock() {
    lockFile_ = ::open((path_ + kLockSuffix).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // No lock file can be made where the store cannot be made either: open() says so.
    if (lockFile_ < 0) return true;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(lockFile_, F_SETLK, &whole) == 0) return true;
    const bool held = errno == EACCES || errno == EAGAIN;
    if (!held) return true;  // a file system without locks: go on unguarded
    ::close(lockFile_);
    lockFile_ = -1;
    heldElsewhere_ = true;
    return false;
}

void SqliteStore::startSyncer() {
    if (!db_) return;
    auto syncer = std::make_unique<Syncer>(path_);
    // Without its thread the commits sync themselves, at the main thread's expense.
    if (syncer->isRunning() && execute("PRAGMA synchronous = NORMAL") && execute("PRAGMA wal_autocheckpoint = 0")) {
        syncer_ = std::move(syncer);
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
    if (opened == Opened::NotAStore) {
        close();
        if (moveAside()) {
            log::warning("store: " + path_ + " could not be read as the store (" + why +
                         "); it was moved to " + movedAside_ + " and the game starts from the defaults");
            values.clear();
            opened = tryOpen(values, why);
        } else {
            opened = Opened::Unavailable;
            why = "it is not a store and could not be moved aside";
        }
    }
    if (opened != Opened::Ok) {
        close();
        log::error("store: cannot open " + path_ + " (" + why +
                   "); the game's state will not be kept after it ends");
        return;
    }
    load(std::move(values));
}

SqliteStore::Opened SqliteStore::tryOpen(StoreValues& values, std::string& why) {
    const int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failure = [&](int failed) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(failed);
        return isContentFailure(failed) ? Opened::NotAStore : Opened::Unavailable;
    };
    if (code != SQLITE_OK) return failure(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The schema is checked before anything is written, so a file that is not ours is moved
    // aside as it was.
    if (const Opened schema = checkSchema(why); schema != Opened::Ok) return schema;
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
    if (!execute("PRAGMA synchronous = FULL")) return failure(sqlite3_errcode(db_));
    if (!readValues(values, why)) return failure(sqlite3_errcode(db_));
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK) return failure(sqlite3_errcode(db_));
    return Opened::Ok;
}

// A new (empty) database gets the table; a database with tables must have ours, as ours.
SqliteStore::Opened SqliteStore::checkSchema(std::string& why) {
    auto failure = [&] {
        why = sqlite3_errmsg(db_);
        return isContentFailure(sqlite3_errcode(db_)) ? Opened::NotAStore : Opened::Unavailable;
    };
    sqlite3_stmt* tables = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT count(*), count(CASE WHEN name = 'store_values' THEN 1 END)"
                           " FROM sqlite_schema WHERE type = 'table'",
                           -1, &tables, nullptr) != SQLITE_OK ||
        sqlite3_step(tables) != SQLITE_ROW) {
        const Opened result = failure();
        sqlite3_finalize(tables);
        return result;
    }
    const int tableCount = sqlite3_column_int(tables, 0);
    const bool hasOurs = sqlite3_column_int(tables, 1) > 0;
    sqlite3_finalize(tables);
    if (tableCount == 0) return execute(kCreateTable) ? Opened::Ok : failure();
    if (!hasOurs) {
        why = "a database without the store's table";
        return Opened::NotAStore;
    }
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('store_values') ORDER BY cid", -1, &columns,
                           nullptr) != SQLITE_OK) {
        return failure();
    }
    std::string names;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(columns)) == SQLITE_ROW) names += columnText(columns, 0) + ",";
    const Opened result = step == SQLITE_DONE ? Opened::Ok : failure();
    sqlite3_finalize(columns);
    if (result != Opened::Ok) return result;
    if (names == "key,type,value,") return Opened::Ok;
    why = "the store's table has other columns";
    return Opened::NotAStore;
}

bool SqliteStore::readValues(StoreValues& values, std::string& why) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db_, kSelectAll, -1, &rows, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    int step = SQLITE_ROW;
    int unusable = 0;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        StoredValue value;
        if (rowValue(rows, value)) {
            values.put(columnText(rows, 0), std::move(value));
        } else {
            ++unusable;
        }
    }
    sqlite3_finalize(rows);
    if (step != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    if (unusable > 0) {
        log::warning("store: " + path_ + ": " + std::to_string(unusable) +
                     " value(s) not of their recorded type were ignored (they read as the defaults)");
    }
    return true;
}

bool SqliteStore::commit(const std::vector<StoreEntry>& changes) {
    if (!db_) return false;
    if (syncer_ && syncer_->foundDamage()) return replaceDamagedFile("damage found while syncing it");
    int failure = SQLITE_OK;
    std::string why;
    if (!write(changes, failure, why)) {
        if (isContentFailure(failure)) return replaceDamagedFile(why);
        if (!failing_) {
            log::error("store: flushing " + path_ + " failed (" + why + "); the changes are kept for the next flush");
        }
        failing_ = true;
        return false;
    }
    failing_ = false;
    if (syncer_) syncer_->requestCheckpoint();
    return true;
}

bool SqliteStore::write(const std::vector<StoreEntry>& changes, int& failure, std::string& why) {
    bool ok = execute("BEGIN IMMEDIATE");
    for (std::size_t i = 0; ok && i < changes.size(); ++i) {
        const StoreEntry& change = changes[i];
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        sqlite3_bind_text(upsert_, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert_, 2, typeName(change.value.type), -1, SQLITE_STATIC);
        if (change.value.type == StoredValue::Type::String) {
            sqlite3_bind_text(upsert_, 3, change.value.text.data(), static_cast<int>(change.value.text.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int(upsert_, 3, change.value.number);
        }
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
    }
    sqlite3_reset(upsert_);
    if (ok) ok = execute("COMMIT");
    if (!ok) {
        failure = sqlite3_extended_errcode(db_);
        why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
    }
    return ok;
}

bool SqliteStore::replaceDamagedFile(const std::string& why) {
    stopSyncer();
    close();
    if (!moveAside()) {
        log::error("store: " + path_ + " is damaged (" + why +
                   ") and could not be moved aside; the game's state will not be kept after it ends");
        return false;
    }
    StoreValues ignored;
    std::string failed;
    if (tryOpen(ignored, failed) != Opened::Ok) {
        close();
        log::error("store: " + path_ + " is damaged (" + why + "); it was moved to " + movedAside_ +
                   " but no new store could be made (" + failed + "); the game's state will not be kept");
        return false;
    }
    startSyncer();
    int failure = SQLITE_OK;
    const bool written = write(entries(), failure, failed);
    log::warning("store: " + path_ + " was found damaged (" + why + "); it was moved to " + movedAside_ +
                 " and a new store was written with the game's values");
    if (written && syncer_) syncer_->requestCheckpoint();
    return written;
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
