#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "tests/platform/store/StoreHeldElsewhere.h"

// From lantag_slow_sync: the syncs of the process so far, or of the calling thread only.
extern "C" long lantag_syncs(int ofThisThreadOnly);

namespace fs = std::filesystem;
using platform::MemoryStore;
using platform::SqliteStore;
using platform::StoreEvent;
using platform::StoredValue;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file directly, as something other than the game would.
void runSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A folder of its own for each test, and the log lines the test caused.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lantag-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "state.db";
        lines_.clear();
        platform::log::setSink([this](platform::log::Level level, const std::string& message) {
            lines_.push_back({level, message});
        });
    }
    void TearDown() override {
        platform::log::setSink({});
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::unique_ptr<SqliteStore> open() { return std::make_unique<SqliteStore>(path_.string()); }
    std::vector<fs::path> filesInDir() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    struct Line {
        platform::log::Level level;
        std::string message;
    };
    fs::path dir_;
    fs::path path_;
    std::vector<Line> lines_;
};

// Keys and values that must come back exactly as written.
const std::vector<std::pair<std::string, int32_t>> kInts = {
    {"LantagTovikCoins", 0}, {"one", 1}, {"minus", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}};
const std::vector<std::pair<std::string, bool>> kBools = {{"LantagTeam3Unlock", true}, {"off", false}};
const std::vector<std::pair<std::string, std::string>> kStrings = {
    {"LantagPlayerRole", "Runner"},
    {"empty", ""},
    {"unicode", "\xC3\x9C" "ber \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC"},
    {"sql", "'); DROP TABLE store_values; --"},
    {"nul", std::string("a\0b", 3)},
    {"long", std::string(100000, 'x')},
    {"it's a \"quoted\" key; --", "value of the quoted key"},
    {"", "the empty key"},
};

void writeAll(platform::KeyValueStore& store) {
    for (const auto& [key, value] : kInts) store.setInt(key, value);
    for (const auto& [key, value] : kBools) store.setBool(key, value);
    for (const auto& [key, value] : kStrings) store.setString(key, value);
}

void expectAll(const platform::KeyValueStore& store) {
    for (const auto& [key, value] : kInts) EXPECT_EQ(store.getInt(key), value) << key;
    for (const auto& [key, value] : kBools) EXPECT_EQ(store.getBool(key), value) << key;
    for (const auto& [key, value] : kStrings) EXPECT_EQ(store.getString(key), value) << key;
}

void expectDefaults(const platform::KeyValueStore& store, const std::string& key) {
    EXPECT_EQ(store.getInt(key), 0) << key;
    EXPECT_FALSE(store.getBool(key)) << key;
    EXPECT_EQ(store.getString(key), "") << key;
}

}  // namespace

TEST_F(StoreFile, UnwrittenKeysReadAsDefaults) {
    MemoryStore memory;
    auto sqlite = open();
    for (const platform::KeyValueStore* store : {static_cast<platform::KeyValueStore*>(&memory),
                                                 static_cast<platform::KeyValueStore*>(sqlite.get())}) {
        expectDefaults(*store, "LantagTovikCoins");
        expectDefaults(*store, "");
    }
    EXPECT_TRUE(sqlite->isPersistent());
    EXPECT_TRUE(sqlite->entries().empty());
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreFile, ValuesRoundTripThroughTheFile) {
    {
        auto store = open();
        writeAll(*store);
        expectAll(*store);  // readable before the flush too
        store->flush();
    }
    auto reopened = open();
    expectAll(*reopened);
    EXPECT_EQ(reopened->entries().size(), kInts.size() + kBools.size() + kStrings.size());
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreFile, AKeyHoldsOnlyTheTypeLastWritten) {
    {
        auto store = open();
        store->setString("text", "12");
        store->setInt("number", 1);
        store->setBool("flag", true);
        store->setInt("retyped", 7);
        store->setString("retyped", "seven");
        store->flush();
    }
    auto store = open();
    EXPECT_EQ(store->getInt("text"), 0);
    EXPECT_FALSE(store->getBool("text"));
    EXPECT_FALSE(store->getBool("number"));
    EXPECT_EQ(store->getString("number"), "");
    EXPECT_EQ(store->getInt("flag"), 0);
    EXPECT_EQ(store->getInt("retyped"), 0);
    EXPECT_EQ(store->getString("retyped"), "seven");
}

TEST_F(StoreFile, WritesReachTheFileOnlyAtFlush) {
    auto writer = open();
    writer->setInt("LantagTovikCoins", 5000);
    writer->setBool("LantagTeam2Unlock", true);
    EXPECT_EQ(writer->pendingCount(), 2u);
    expectDefaults(*open(), "LantagTovikCoins");
    expectDefaults(*open(), "LantagTeam2Unlock");

    writer->flush();
    EXPECT_EQ(writer->pendingCount(), 0u);
    auto reader = open();
    EXPECT_EQ(reader->getInt("LantagTovikCoins"), 5000);
    EXPECT_TRUE(reader->getBool("LantagTeam2Unlock"));

    writer->setInt("LantagTovikCoins", 0);  // a later write waits for its own flush
    EXPECT_EQ(open()->getInt("LantagTovikCoins"), 5000);
}

TEST_F(StoreFile, AFlushSurvivesTheProcessBeingKilledRightAfterIt) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SqliteStore store(path_.string());
        writeAll(store);
        store.flush();
        store.setInt("LantagTovikCoins", 999);  // written but never flushed
        store.setString("unflushed", "lost");
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        pause();  // killed here, with the store still open and its journal not checkpointed
        _exit(3);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto reopened = open();
    expectAll(*reopened);
    EXPECT_EQ(reopened->getString("unflushed"), "");
    EXPECT_TRUE(lines_.empty());
}

// The main thread's commit only writes the journal; the store's own thread then syncs the
// flushed state into the file itself, where a power loss cannot take it.
TEST_F(StoreFile, AFlushReachesTheFileItselfWithoutItsJournal) {
    auto store = open();
    writeAll(*store);
    store->flush();
    store->waitUntilSynced();

    const fs::path copy = path_.string() + ".copy";
    fs::copy_file(path_, copy);  // the file alone, as a power loss would leave it
    SqliteStore reopened(copy.string());
    expectAll(reopened);
    EXPECT_TRUE(lines_.empty());
}

// Files that are not the store: each is moved aside, byte for byte, with one warning.
TEST_F(StoreFile, AFileThatIsNotTheStoreIsMovedAsideAndTheGameStartsFromDefaults) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"text file", [](const fs::path& p) {
             writeFile(p, "these are not the droids\n");
             writeFile(p.string() + "-wal", "an old journal");
         }},
        {"another program's database",
         [](const fs::path& p) { runSql(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"store table of another shape",
         [](const fs::path& p) { runSql(p, "CREATE TABLE store_values (key TEXT PRIMARY KEY, value)"); }},
        {"a file format version no store has (header bytes 18 and 19)", [](const fs::path& p) {
             runSql(p, "CREATE TABLE store_values (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                       "INSERT INTO store_values VALUES ('LantagTovikCoins', 'int', 5000)");
             std::string bytes = readFile(p);
             bytes[18] = bytes[19] = static_cast<char>(9);
             writeFile(p, bytes);
         }},
        {"damaged first page", [](const fs::path& p) {
             runSql(p, "CREATE TABLE store_values (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                       "INSERT INTO store_values VALUES ('LantagTovikCoins', 'int', 5000)");
             std::string bytes = readFile(p);
             ASSERT_GT(bytes.size(), 200u);
             for (std::size_t i = 100; i < 200; ++i) bytes[i] = static_cast<char>(0xA5);
             writeFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.make(path_);
        const std::string original = readFile(path_);
        {
            auto store = open();
            ASSERT_TRUE(store->isPersistent());
            expectDefaults(*store, "LantagTovikCoins");
            EXPECT_TRUE(store->entries().empty());

            const std::string aside = store->movedAsidePath();
            EXPECT_EQ(fs::path(aside).parent_path(), dir_);
            EXPECT_EQ(fs::path(aside).filename().string().rfind("state.db.corrupt-", 0), 0u) << aside;
            EXPECT_TRUE(readFile(aside) == original) << "the file moved aside differs from the original";
            ASSERT_EQ(lines_.size(), 1u) << lines_.back().message;
            EXPECT_EQ(lines_[0].level, platform::log::Level::Warning);
            EXPECT_NE(lines_[0].message.find(aside), std::string::npos) << lines_[0].message;
            if (fs::exists(aside + "-wal")) {
                EXPECT_EQ(readFile(aside + "-wal"), "an old journal");
            }
            store->setInt("LantagTovikCoins", 42);
            store->flush();
        }
        EXPECT_EQ(open()->getInt("LantagTovikCoins"), 42);  // the new file is a working store
        EXPECT_EQ(lines_.size(), 1u);
    }
}

TEST_F(StoreFile, TwoFilesMovedAsideInOneSecondKeepBoth) {
    writeFile(path_, "first");
    open();
    writeFile(path_, "second");  // replaces the store made after the first move
    auto store = open();
    std::vector<std::string> contents;
    for (const fs::path& name : filesInDir()) {
        if (name.string().find(".corrupt-") != std::string::npos) contents.push_back(readFile(dir_ / name));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(StoreFile, APathThatCannotBeOpenedLeavesAWorkingStoreInMemory) {
    writeFile(dir_ / "a-file", "x");
    fs::create_directory(dir_ / "a-folder");
    for (const fs::path& path : {dir_ / "a-file" / "state.db", dir_ / "missing" / "state.db", dir_ / "a-folder"}) {
        SCOPED_TRACE(path.string());
        lines_.clear();
        SqliteStore store(path.string());
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.movedAsidePath(), "");
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].message.find(path.string()), std::string::npos);
        store.setInt("LantagTovikCoins", 7);
        store.flush();  // nothing to write to: the change stays pending, and the game goes on
        EXPECT_EQ(store.getInt("LantagTovikCoins"), 7);
        EXPECT_EQ(store.pendingCount(), 1u);
    }
    EXPECT_EQ(readFile(dir_ / "a-file"), "x");
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
}

// Damage inside a file that opened well (here the key index, which reading the values at open
// never touches) is found at the next flush: the file goes aside as at open, and a new one
// holds every value the game had.
// The store's file with every test value in it, written by the store itself.
void writeStoreWithEveryValue(const fs::path& path) {
    SqliteStore store(path.string());
    writeAll(store);
    store.flush();
}

// The root page of the store's index on its keys.
int keyIndexPage(const fs::path& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    int page = 0;
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1, &query, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        page = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

// A file the store can still read but must not write through any more (damaged pages that
// only an integrity check finds, a table whose writes would fail or be undone behind the
// game's back) is moved aside as it was, and what it held goes into a new file.
TEST_F(StoreFile, AFileTheStoreCannotWriteThroughIsMovedAsideWithWhatCouldBeRead) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path&);
    };
    const Case cases[] = {
        {"a damaged page of the key index", [](const fs::path& p) {
             const int page = keyIndexPage(p);
             ASSERT_GT(page, 0);
             std::string bytes = readFile(p);
             constexpr std::size_t kPage = 4096;
             ASSERT_GE(bytes.size(), kPage * static_cast<std::size_t>(page));
             for (std::size_t i = kPage * (page - 1); i < kPage * page; ++i) bytes[i] = static_cast<char>(0xA5);
             writeFile(p, bytes);
         }},
        {"a wrong count of free pages in the header", [](const fs::path& p) {
             std::string bytes = readFile(p);
             for (std::size_t i = 36; i < 40; ++i) bytes[i] = static_cast<char>(0x11);
             writeFile(p, bytes);
         }},
        {"the table without its primary key", [](const fs::path& p) {
             runSql(p, "CREATE TABLE plain (key TEXT NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                       "INSERT INTO plain SELECT * FROM store_values; DROP TABLE store_values;"
                       "ALTER TABLE plain RENAME TO store_values");
         }},
        {"a trigger that deletes what is written", [](const fs::path& p) {
             runSql(p, "CREATE TRIGGER forget AFTER UPDATE ON store_values BEGIN DELETE FROM store_values; END");
         }},
        {"a view over the table", [](const fs::path& p) {
             runSql(p, "CREATE VIEW coins AS SELECT value FROM store_values WHERE key = 'LantagTovikCoins'");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeStoreWithEveryValue(path_);
        c.spoil(path_);
        const std::string spoilt = readFile(path_);
        {
            auto store = open();
            ASSERT_TRUE(store->isPersistent());
            const std::string aside = store->movedAsidePath();
            ASSERT_NE(aside, "") << "the file is used as it is";
            EXPECT_TRUE(readFile(aside) == spoilt) << "the file moved aside is not kept as it was";
            ASSERT_EQ(lines_.size(), 1u);
            EXPECT_EQ(lines_[0].level, platform::log::Level::Warning);
            EXPECT_NE(lines_[0].message.find(aside), std::string::npos) << lines_[0].message;
            expectAll(*store);
            store->setInt("LantagTovikCoins", 60000);
            store->setBool("LantagTeam2Unlock", true);
            store->flush();
            EXPECT_EQ(lines_.size(), 1u) << lines_.back().message;
        }
        auto reopened = open();
        EXPECT_EQ(reopened->movedAsidePath(), "") << "the new file is sound";
        EXPECT_EQ(reopened->getInt("LantagTovikCoins"), 60000);
        EXPECT_TRUE(reopened->getBool("LantagTeam2Unlock"));
        EXPECT_TRUE(reopened->getBool("LantagTeam3Unlock"));
        EXPECT_EQ(reopened->getString("long"), std::string(100000, 'x'));
    }
}

// A key or a value far too large to be one of the game's is refused before it is read (a
// file written by hand must not make the game hold tens of megabytes); the rest is read.
TEST_F(StoreFile, AValueTooLargeForItsKindIsRefusedNotLoaded) {
    writeStoreWithEveryValue(path_);
    runSql(path_, "INSERT INTO store_values VALUES ('huge', 'string', printf('%.*c', 50000000, 'x'));"
                  "INSERT INTO store_values VALUES (printf('%.*c', 5000, 'k'), 'int', 7)");
    auto store = open();
    EXPECT_EQ(store->movedAsidePath(), "");
    EXPECT_EQ(store->getString("huge"), "");
    EXPECT_EQ(store->entries().size(), kInts.size() + kBools.size() + kStrings.size());
    expectAll(*store);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].message.find("2 row(s)"), std::string::npos) << lines_[0].message;
    store->setString("huge", "small again");
    store->flush();
    EXPECT_EQ(open()->getString("huge"), "small again");
}

// A second copy of the game on the same file leaves it to the first: nothing of its own is
// read from it or written to it.
TEST_F(StoreFile, AStoreHeldByAnotherProcessIsLeftAlone) {
    lantag::test::StoreHeldElsewhere other(path_.string(), 60000);
    ASSERT_TRUE(other.isHolding());
    {
        auto second = open();
        EXPECT_TRUE(second->isHeldElsewhere());
        EXPECT_FALSE(second->isPersistent());
        EXPECT_EQ(second->getInt("LantagTovikCoins"), 0);
        second->setInt("LantagTovikCoins", 65000);
        second->flush();
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].message.find("held by another running game"), std::string::npos) << lines_[0].message;
    }
    other.release();
    auto after = open();
    EXPECT_FALSE(after->isHeldElsewhere());
    EXPECT_EQ(after->getInt("LantagTovikCoins"), 60000);
    // Two stores of one process do not keep each other out.
    auto again = open();
    EXPECT_FALSE(again->isHeldElsewhere());
    EXPECT_TRUE(again->isPersistent());
}

TEST_F(StoreFile, RowsNotOfTheirRecordedTypeReadAsDefaults) {
    {
        auto store = open();
        store->setInt("good", 3);
        store->flush();
    }
    runSql(path_,
           "INSERT INTO store_values VALUES ('text-as-int', 'int', 'abc'), ('too-big', 'int', 4294967296),"
           " ('bool-two', 'bool', 2)");
    auto store = open();
    EXPECT_EQ(store->getInt("good"), 3);
    EXPECT_EQ(store->getInt("text-as-int"), 0);
    EXPECT_EQ(store->getInt("too-big"), 0);
    EXPECT_FALSE(store->getBool("bool-two"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(store->movedAsidePath(), "");
}

TEST_F(StoreFile, TheFileUsesTheWriteAheadJournal) {
    open()->flush();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

TEST(MemoryStore, KeepsFlushedAndPendingApartAndTellsItsListener) {
    MemoryStore store;
    std::vector<std::string> heard;
    store.setListener([&](const StoreEvent& event) {
        heard.push_back(event.kind == StoreEvent::Kind::Flush ? "flush" : "set " + event.key);
    });
    store.setInt("LantagWin", 1);
    store.setBool("LantagUnlockTap", true);
    EXPECT_TRUE(store.flushedEntries().empty());
    store.flush();
    store.flush();  // nothing pending: no commit, but still a flush the game asked for
    ASSERT_EQ(store.flushedEntries().size(), 2u);
    EXPECT_EQ(store.flushedEntries()[1].key, "LantagWin");
    EXPECT_EQ(store.flushedEntries()[1].value, StoredValue::ofInt(1));
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"set LantagWin", "set LantagUnlockTap", "flush", "flush"}));
}

// A scene change flushes several times in one frame (the outgoing scene, the incoming one):
// the store commits once, at the frame's end, and a write after the last flush stays pending.
TEST(StoreFrames, TheFlushesOfOneFrameMakeOneCommitAtItsEnd) {
    MemoryStore store;
    platform::Director director;
    director.attach(&store);
    int commitsInside = -1;
    director.post([&] {
        store.setInt("LantagGamePlayed", 1);
        store.flush();
        store.setBool("LantagBGMusic", true);
        store.flush();
        store.flush();
        store.setInt("LantagTovikCoins", 5);  // no flush of its own
        commitsInside = store.commitCount();
    });
    director.stepFrame();
    EXPECT_EQ(commitsInside, 0);
    EXPECT_EQ(store.commitCount(), 1);
    ASSERT_EQ(store.flushedEntries().size(), 2u);
    EXPECT_EQ(store.flushedEntries()[0].key, "LantagBGMusic");
    EXPECT_EQ(store.flushedEntries()[1].key, "LantagGamePlayed");
    EXPECT_EQ(store.pendingCount(), 1u);

    director.stepFrame();  // a frame without a flush commits nothing
    EXPECT_EQ(store.commitCount(), 1);
    store.flush();  // outside a frame: at once
    EXPECT_EQ(store.commitCount(), 2);
    EXPECT_EQ(store.flushedEntries().size(), 3u);
}

// What a frame flushed is committed at the frame's end: it survives the process being killed
// while the game goes on.
TEST_F(StoreFile, AFrameFlushSurvivesTheProcessBeingKilledAfterTheFrame) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SqliteStore store(path_.string());
        platform::Director director;
        director.attach(&store);
        for (int frame = 0; frame < 30; ++frame) {
            director.post([&store, frame] {
                store.setInt("LantagTovikCoins", 1000 * frame);
                store.flush();
                store.setInt("LantagGamePlayed", frame);
                store.flush();
            });
            director.stepFrame();
        }
        // The game goes on at 60 frames a second for a tenth of a second.
        for (int frame = 0; frame < 6; ++frame) {
            director.stepFrame();
            usleep(16667);
        }
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        pause();
        _exit(3);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("LantagTovikCoins"), 29000);
    EXPECT_EQ(reopened->getInt("LantagGamePlayed"), 29);
}

// Every frame's commit is in the file (its journal counts) when the frame ends, whatever the
// store's own thread is doing on a slow disk: a kill right after any frame loses none of it.
TEST_F(StoreFile, EveryFrameCommitSurvivesAKillWhileTheDiskIsSlow) {
    for (const int framesBeforeTheKill : {40, 75, 110, 150, 190, 230}) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            setenv("LANTAG_SYNC_DELAY_MS", "20", 1);  // every sync of this process waits 20 ms
            SqliteStore store(path_.string());
            platform::Director director;
            director.attach(&store);
            for (int32_t frame = 1;; ++frame) {
                director.post([&store, frame] {
                    store.setInt("LantagTovikCoins", frame);
                    store.flush();
                });
                director.stepFrame();
                if (write(acks[1], &frame, sizeof frame) != sizeof frame) _exit(2);
                usleep(500);
            }
        }
        close(acks[1]);
        int32_t acknowledged = 0;
        for (int i = 0; i < framesBeforeTheKill; ++i) {
            ASSERT_EQ(read(acks[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(acks[0]);
        EXPECT_GE(open()->getInt("LantagTovikCoins"), acknowledged) << "killed after frame " << acknowledged;
        fs::remove(path_);
        fs::remove(path_.string() + "-wal");
        fs::remove(path_.string() + "-shm");
    }
}

// Whatever lies at "<file>-lock" (a file games of old locked), or happens to it while the first
// game runs, a second game on the same store is kept out; so it is from a store file made anew
// when the first game moved an unreadable one aside.
TEST_F(StoreFile, ASecondGameIsKeptOutWhateverLiesBesideTheStore) {
    const auto beside = [](const fs::path& store) { return fs::path(store.string() + "-lock"); };
    const struct {
        const char* what;
        std::function<void(const fs::path&)> before;  // before the first game opens the store
        std::function<void(const fs::path&)> during;  // while it holds it
    } cases[] = {
        {"a folder", [&](const fs::path& p) { fs::create_directory(beside(p)); }, [](const fs::path&) {}},
        {"removed while the first game runs", [](const fs::path&) {}, [&](const fs::path& p) { fs::remove(beside(p)); }},
        {"replaced while the first game runs", [](const fs::path&) {},
         [&](const fs::path& p) {
             fs::remove(beside(p));
             writeFile(beside(p), "");
         }},
        {"a link into a folder that does not exist",
         [&](const fs::path& p) { fs::create_symlink("missing/lock", beside(p)); }, [](const fs::path&) {}},
        {"an unreadable store moved aside by the first game", [](const fs::path& p) { writeFile(p, "not a store"); },
         [](const fs::path&) {}},
    };
    for (const auto& c : cases) {
        c.before(path_);
        lantag::test::StoreHeldElsewhere first(path_.string(), 195);
        ASSERT_TRUE(first.isHolding()) << c.what;
        c.during(path_);
        {
            auto second = open();
            EXPECT_TRUE(second->isHeldElsewhere()) << c.what;
            second->setInt("LantagTovikCoins", 183);
            second->flush();
            EXPECT_NE(second->unsavedReason(), "") << c.what;
        }
        first.release();
        EXPECT_EQ(open()->getInt("LantagTovikCoins"), 195) << c.what;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path(), ignored);
        lines_.clear();
    }
}

// A commit that keeps failing is not left at a warning: the store writes the file again with
// every value the game holds, so what was flushed before and after is all there at the end.
TEST_F(StoreFile, AFileThatCannotBeWrittenIsWrittenAgainWithEveryValue) {
    const struct {
        const char* what;
        void (*harm)(const fs::path&);
    } cases[] = {
        {"its journal cut short", [](const fs::path& p) { fs::resize_file(p.string() + "-wal", 0); }},
        {"the file removed", [](const fs::path& p) { fs::remove(p); }},
        {"the file and its journal removed",
         [](const fs::path& p) {
             for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
         }},
        {"the file renamed", [](const fs::path& p) { fs::rename(p, p.string() + ".renamed"); }},
    };
    for (const auto& c : cases) {
        {
            auto store = open();
            writeAll(*store);
            store->flush();
            store->setInt("LantagTovikCoins", 22);
            store->flush();
            store->waitUntilSynced();
            c.harm(path_);
            for (const int32_t coins : {120, 195}) {
                store->setInt("LantagTovikCoins", coins);
                store->flush();
                EXPECT_EQ(store->unsavedReason(), "") << c.what;
            }
            store->setBool("LantagTeam4Unlock", true);
            store->flush();
        }
        auto reopened = open();
        EXPECT_EQ(reopened->getInt("LantagTovikCoins"), 195) << c.what;
        EXPECT_TRUE(reopened->getBool("LantagTeam4Unlock")) << c.what;
        EXPECT_EQ(reopened->getString("LantagPlayerRole"), "Runner") << c.what;
        EXPECT_EQ(reopened->getString("long"), std::string(100000, 'x')) << c.what;
        ASSERT_EQ(lines_.size(), 1u) << c.what;
        EXPECT_EQ(lines_[0].level, platform::log::Level::Warning) << c.what << ": " << lines_[0].message;
        lines_.clear();
        reopened.reset();
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path(), ignored);
    }
}

// Where nothing can be written any more, the store says why until a flush gets through again.
TEST_F(StoreFile, AStoreThatCannotBeSavedSaysWhyUntilItCanAgain) {
    auto store = open();
    store->setInt("LantagTovikCoins", 22);
    store->flush();
    ASSERT_EQ(store->unsavedReason(), "");
    fs::remove_all(dir_);  // the folder and the store with it
    for (const int32_t coins : {120, 195}) {
        store->setInt("LantagTovikCoins", coins);
        store->flush();
        EXPECT_NE(store->unsavedReason(), "");
    }
    EXPECT_FALSE(store->saveFlushed());
    ASSERT_EQ(lines_.size(), 1u) << "said once";
    EXPECT_EQ(lines_[0].level, platform::log::Level::Error);

    fs::create_directory(dir_);
    EXPECT_TRUE(store->saveFlushed());
    EXPECT_EQ(store->unsavedReason(), "");
    store.reset();
    EXPECT_EQ(open()->getInt("LantagTovikCoins"), 195);
}

// The journal is never started again from its beginning while the game runs (a restart writes
// a header that would need a sync before the next commit): it only grows, and every commit is
// still copied into the file itself.
TEST_F(StoreFile, TheJournalOnlyGrowsWhileTheGameRunsAndIsCopiedIntoTheFile) {
    auto store = open();
    platform::Director director;
    director.attach(store.get());
    std::uintmax_t journalSize = 0;
    for (int32_t frame = 1; frame <= 20; ++frame) {
        director.post([&store, frame] {
            store->setInt("LantagTovikCoins", frame);
            store->flush();
        });
        director.stepFrame();
        store->waitUntilSynced();
        const std::uintmax_t size = fs::file_size(path_.string() + "-wal");
        EXPECT_GT(size, journalSize) << "frame " << frame;
        journalSize = size;
        const fs::path copy = path_.string() + ".copy";
        fs::copy_file(path_, copy, fs::copy_options::overwrite_existing);  // the file alone
        EXPECT_EQ(SqliteStore(copy.string()).getInt("LantagTovikCoins"), frame);
        fs::remove(copy);
    }
    store.reset();
    EXPECT_FALSE(fs::exists(path_.string() + "-wal")) << "closing copies the journal in and removes it";
    EXPECT_EQ(open()->getInt("LantagTovikCoins"), 20);
}

// A journal that has grown is started afresh at the game's quiet moments (a loading screen,
// going to the background), so it stays small however many frames commit; nothing flushed is
// lost by it and nothing is taken for a journal cut short behind the game's back.
TEST_F(StoreFile, TheJournalStaysSmallThroughAnyNumberOfFramesWithQuietMoments) {
    auto store = open();
    platform::Director director;
    director.attach(store.get());
    std::uintmax_t largest = 0;
    constexpr int32_t kFrames = 2000;
    for (int32_t frame = 1; frame <= kFrames; ++frame) {
        director.post([&store, frame] {
            store->setInt("LantagTovikCoins", frame);
            store->setString("notes", std::string(3000, static_cast<char>('a' + frame % 26)));
            store->flush();
        });
        director.stepFrame();
        if (frame % 50 == 0) {
            store->atQuietMoment();
            store->waitUntilSynced();  // a quiet moment lasts a while: a loading screen's second
        }
        std::error_code none;
        largest = std::max(largest, fs::file_size(path_.string() + "-wal", none));
    }
    store->waitUntilSynced();
    const fs::path copy = path_.string() + ".copy";
    fs::copy_file(path_, copy);  // the file alone, without its journal
    EXPECT_EQ(SqliteStore(copy.string()).getInt("LantagTovikCoins"), kFrames);
    EXPECT_LT(largest, 1024u * 1024u) << "without the restarts the journal would hold every frame (~16 MB)";
    // Restarts that meet the game's commits halfway are never taken for a journal cut short.
    for (int32_t frame = kFrames + 1; frame <= 2 * kFrames; ++frame) {
        director.post([&store, frame] {
            store->setInt("LantagTovikCoins", frame);
            store->setString("notes", std::string(3000, static_cast<char>('a' + frame % 26)));
            store->flush();
        });
        director.stepFrame();
        if (frame % 5 == 0) store->atQuietMoment();
    }
    store.reset();
    EXPECT_TRUE(lines_.empty()) << lines_.front().message;
    EXPECT_EQ(open()->getInt("LantagTovikCoins"), 2 * kFrames);
}

// A large journal left by a game that was ended (a kill) is copied in at the next start and
// started afresh, without the game's thread waiting for it.
TEST_F(StoreFile, ALargeJournalLeftByAKillIsCopiedInAndStartedAfreshAtTheNextStart) {
    open().reset();  // the store's own file
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A writer that never lets the journal be copied in (a reader holds it), ended mid-game.
        sqlite3* writer = nullptr;
        sqlite3* reader = nullptr;
        sqlite3_open(path_.c_str(), &writer);
        sqlite3_open(path_.c_str(), &reader);
        sqlite3_exec(writer, "PRAGMA wal_autocheckpoint = 0; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM store_values", nullptr, nullptr, nullptr);
        for (int32_t frame = 1; frame <= 600; ++frame) {
            const std::string sql = "INSERT OR REPLACE INTO store_values VALUES ('LantagTovikCoins', 'int', " +
                                    std::to_string(frame) + "); INSERT OR REPLACE INTO store_values VALUES "
                                    "('notes', 'string', printf('%.*c', 3000, 'x'))";
            sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr);
        }
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::uintmax_t left = fs::file_size(path_.string() + "-wal");
    ASSERT_GT(left, 1024u * 1024u);
    auto store = open();
    EXPECT_EQ(store->getInt("LantagTovikCoins"), 600);
    store->waitUntilSynced();
    EXPECT_LT(fs::file_size(path_.string() + "-wal"), 64u * 1024u);
    store->setInt("LantagTovikCoins", 601);
    store->flush();
    EXPECT_TRUE(lines_.empty()) << lines_.front().message;
    store.reset();
    EXPECT_EQ(open()->getInt("LantagTovikCoins"), 601);
}

// The game's thread never syncs, from opening the store to closing it, through frames that
// commit: the store's own thread does all of it.
TEST_F(StoreFile, TheGamesThreadNeverWaitsForTheDisk) {
    const long syncsBefore = lantag_syncs(0);
    const long ownBefore = lantag_syncs(1);
    {
        auto store = open();
        writeAll(*store);
        store->flush();  // outside a frame
        platform::Director director;
        director.attach(store.get());
        for (int32_t frame = 1; frame <= 30; ++frame) {
            director.post([&store, frame] {
                store->setInt("LantagTovikCoins", frame);
                store->flush();
            });
            director.stepFrame();
        }
        store->waitUntilSynced();
    }
    EXPECT_EQ(lantag_syncs(1), ownBefore);
    EXPECT_GT(lantag_syncs(0), syncsBefore) << "the store's thread synced the file";
    EXPECT_EQ(open()->getInt("LantagTovikCoins"), 30);
}
