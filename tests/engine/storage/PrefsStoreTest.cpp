/*
 * Exercises a SQLite-backed key/value store through its public calls, then checks the outcome from
 * outside: by reopening the folder with a new store, by querying the file over a separate
 * connection, or by comparing raw bytes. Tests that touch the disk work in a temporary folder, and
 * they put stores in inner blocks where the file must be closed before the next step. Put and
 * ExpectHolds carry typed values in and out. Where log counts matter, the capture starts after the
 * seeding, so it covers only the step under test.
 */
#include "engine/storage/PrefsStore.h"

#include "engine/core/Log.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A second, independent connection to the database file, as another process would hold.
class RawConnection {
public:
    // sqlite3_open creates the file when it does not exist, which lets tests build a database from
    // nothing.
    explicit RawConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    // Closing releases the locks of this connection, so tests scope it in a block when the file
    // must be free for the next step.
    ~RawConnection() { sqlite3_close_v2(db_); }
    // sqlite3_exec runs every statement in the string and stops at the first error, so one
    // SQLITE_OK vouches for a whole script.
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // Reads the first column of the first row, so it also serves for single values such as a root
    // page number. A query that fails or gives no row returns -1, which cannot be mistaken for an
    // expected 0.
    long long Count(const char* sql) {
        sqlite3_stmt* st = nullptr;
        long long n = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        // Finalizing a null statement does nothing, so this also covers a failed prepare.
        sqlite3_finalize(st);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
};

// Faster give-up than the game's default, so fallback cases stay quick.
constexpr PrefsStore::RetryPolicy kQuickRetry{20, 2};

// Finds files moved aside after corruption. Journals moved along with the database share its
// prefix and are listed too, so callers that want only the database filter out -wal and -shm. The
// order is that of the directory iterator, which is unspecified.
std::vector<fs::path> CorruptSiblings(const fs::path& folder) {
    std::vector<fs::path> out;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

using Value = std::variant<int, float, std::string>;

// Picks the setter from the alternative the variant holds. A new alternative in Value needs its
// own branch here and in ExpectHolds, because the last branch assumes a string and std::get would
// throw.
void Put(PrefsStore& s, const std::string& key, const Value& v) {
    if (auto i = std::get_if<int>(&v)) s.SetInt(key, *i);
    else if (auto f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    else s.SetString(key, std::get<std::string>(v));
}

// Asserts the key holds exactly v, and reads as the default under every other kind.
void ExpectHolds(const PrefsStore& s, const std::string& key, const Value& v) {
    // A failed ASSERT returns from this helper only, so the calling test goes on with its
    // remaining keys.
    ASSERT_TRUE(s.HasKey(key)) << key;
    if (auto i = std::get_if<int>(&v)) {
        // The defaults -7 and "dflt" occur in none of the values the tests store, so a getter that
        // falls back to its default cannot pass for one that found the value.
        EXPECT_EQ(s.GetInt(key, -7), *i) << key;
        EXPECT_EQ(s.GetFloat(key, -7.f), -7.f) << key;
        EXPECT_EQ(s.GetString(key, "dflt"), "dflt") << key;
    } else if (auto f = std::get_if<float>(&v)) {
        float got = s.GetFloat(key, -7.f);
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got)) << key;
        } else {
            EXPECT_EQ(got, *f) << key;
        }
        EXPECT_EQ(s.GetInt(key, -7), -7) << key;
        EXPECT_EQ(s.GetString(key, "dflt"), "dflt") << key;
    } else {
        // For an empty stored string this must give "" and not "dflt": a key holding nothing is
        // different from a missing key.
        EXPECT_EQ(s.GetString(key, "dflt"), std::get<std::string>(v)) << key;
        EXPECT_EQ(s.GetInt(key, -7), -7) << key;
        EXPECT_EQ(s.GetFloat(key, -7.f), -7.f) << key;
    }
}

// Values at the edges of each kind: integer limits, the smallest denormal, infinity, NaN (which
// SQLite turns into NULL when bound as a double), multi-byte text and a string of 200000
// characters. EmbeddedNul passes its length of 4 because construction from the bare literal would
// stop at the first NUL.
const std::vector<std::pair<std::string, Value>>& SampleValues() {
    static const std::vector<std::pair<std::string, Value>> values = {
        {"Level", 7},
        {"Zero", 0},
        {"IntMin", std::numeric_limits<int>::min()},
        {"IntMax", std::numeric_limits<int>::max()},
        {"Volume", 0.75f},
        {"NegativeZero", -0.0f},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Huge", std::numeric_limits<float>::max()},
        {"Infinite", std::numeric_limits<float>::infinity()},
        {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
        {"LastClaimDate", std::string("2026-12-26")},
        {"Empty", std::string()},
        {"Unicode", std::string("猫 町 \xF0\x9F\x90\x88")},
        {"EmbeddedNul", std::string("a\0b\0", 4)},
        {"Long", std::string(200000, 'x')},
    };
    return values;
}

// Sends the same values through a store with a file and one without, so both must behave alike,
// then reads them again from the file alone.
TEST(Prefs, ValuesOfEachKindRoundTripAndSurviveReopening) {
    TempFolder dir;
    PrefsStore memory;
    {
        PrefsStore store(dir.Path());
        ASSERT_FALSE(store.IsInMemory());
        for (const auto& [key, v] : SampleValues()) {
            Put(store, key, v);
            Put(memory, key, v);
        }
        // Reading starts only after every key is written, so a write that disturbed an earlier key
        // would show.
        for (const auto& [key, v] : SampleValues()) {
            ExpectHolds(store, key, v);
            ExpectHolds(memory, key, v);
        }
    }
    PrefsStore reopened(dir.Path());
    for (const auto& [key, v] : SampleValues()) ExpectHolds(reopened, key, v);
    // A missing key reads as zero or empty unless the caller passes a default.
    EXPECT_FALSE(reopened.HasKey("Missing"));
    EXPECT_EQ(reopened.GetInt("Missing"), 0);
    EXPECT_EQ(reopened.GetFloat("Missing"), 0.f);
    EXPECT_EQ(reopened.GetString("Missing"), "");
    EXPECT_EQ(reopened.GetInt("Missing", 5), 5);
}

// The case name doubles as the key, so each case makes several writes to one key. After "int then
// string", for example, GetInt must give its default again and GetString must give "one".
TEST(Prefs, SettingAnotherKindReplacesTheValue) {
    struct Case {
        const char* name;
        std::vector<Value> writes;  // in order; the last one must win
    };
    const Case cases[] = {
        {"int then string", {Value(1), Value(std::string("one"))}},
        {"string then float", {Value(std::string("x")), Value(2.5f)}},
        {"float then int", {Value(2.5f), Value(3)}},
        {"int, float, int", {Value(1), Value(1.f), Value(9)}},
        {"same kind twice", {Value(std::string("a")), Value(std::string("b"))}},
    };
    TempFolder dir;
    {
        PrefsStore store(dir.Path());
        for (const Case& c : cases) {
            for (const Value& v : c.writes) Put(store, c.name, v);
            ExpectHolds(store, c.name, c.writes.back());
        }
    }
    PrefsStore reopened(dir.Path());
    for (const Case& c : cases) ExpectHolds(reopened, c.name, c.writes.back());
    RawConnection raw(dir / PrefsStore::kFileName);
    // Eleven writes to five keys must leave five rows. A row left over from an earlier kind would
    // raise the count.
    EXPECT_EQ(raw.Count("SELECT COUNT(*) FROM prefs"), static_cast<long long>(std::size(cases)));
}

// Opens the same folder three times in turn, so each deletion is judged by what the next store
// loads and not just by memory.
TEST(Prefs, DeleteKeyAndDeleteAllReachTheFile) {
    TempFolder dir;
    {
        PrefsStore store(dir.Path());
        store.SetInt("Kept", 1);
        store.SetString("Dropped", "x");
        store.DeleteKey("Dropped");
        // Deleting a key that was never set must be harmless.
        store.DeleteKey("NeverSet");
        EXPECT_FALSE(store.HasKey("Dropped"));
        EXPECT_TRUE(store.HasKey("Kept"));
    }
    {
        PrefsStore store(dir.Path());
        EXPECT_FALSE(store.HasKey("Dropped"));
        EXPECT_EQ(store.GetInt("Kept"), 1);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("Kept"));
        // Set after the wipe in the same session: the wipe must remove Kept from the file but not
        // take this later value with it.
        store.SetInt("AfterWipe", 2);
    }
    PrefsStore store(dir.Path());
    EXPECT_FALSE(store.HasKey("Kept"));
    EXPECT_EQ(store.GetInt("AfterWipe"), 2);
}

// A store built without a folder has nothing to save, so Save succeeds. A store that fell back to
// memory because its file was unusable also reports IsInMemory, but there Save returns false.
TEST(Prefs, InMemoryStoreKeepsValuesWithoutAFile) {
    PrefsStore store;
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_TRUE(store.FilePath().empty());
    store.SetInt("A", 1);
    store.DeleteAll();
    store.SetFloat("B", 2.f);
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.GetFloat("B"), 2.f);
    EXPECT_TRUE(store.Save());
}

// Keys with quotes, comment marks, a parameter sign, wildcards or no characters at all must be
// treated as data, never as part of a statement.
TEST(Prefs, SqlLookingKeysAreStoredAsPlainKeys) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "\" OR 1=1 --",
        "key?1",
        "%_*",
        "",
    };
    TempFolder dir;
    {
        PrefsStore store(dir.Path());
        // An unrelated row that would vanish if key text were run as a DROP or DELETE.
        store.SetInt("Bystander", 42);
        for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
        // Pasted into a quoted comparison, this key would make the condition true for every row
        // and empty the table. As a plain key it matches nothing.
        store.DeleteKey("' OR '1'='1");
    }
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Bystander"), 42);
    // The default -1 is no valid index, so a lost first key cannot pass as the stored 0.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
    RawConnection raw(dir / PrefsStore::kFileName);
    EXPECT_EQ(raw.Count("SELECT COUNT(*) FROM prefs"), static_cast<long long>(keys.size() + 1));
}

// The child sets values one by one, reporting each after its set returned; the parent kills it
// mid-stream. Every reported value must be in the file.
TEST(Prefs, AcknowledgedWritesSurviveKill) {
    TempFolder dir;
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    // The fork comes before either process opens a store, because a SQLite connection must not be
    // carried across a fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(acks[0]);
        PrefsStore store(dir.Path());
        // The bound is far above what the parent waits for. A child that did reach it would exit
        // with code 3 and fail the WIFSIGNALED check.
        for (int i = 0; i < 100000; ++i) {
            store.SetInt("Counter" + std::to_string(i), i);
            // A write this small to a pipe is atomic, so the parent reads whole integers. A full
            // pipe merely blocks the child until the parent reads on.
            if (::write(acks[1], &i, sizeof i) != sizeof i) break;
        }
        ::_exit(3);
    }
    ::close(acks[1]);
    // Reads until value 30 has arrived, kills the child, then drains what was still in the pipe,
    // so last ends as the highest acknowledged value. The drain ends because the parent closed its
    // own write end first; otherwise read would wait forever.
    int last = -1, got = 0;
    while (last < 30 && ::read(acks[0], &got, sizeof got) == sizeof got) last = got;
    ::kill(child, SIGKILL);
    while (::read(acks[0], &got, sizeof got) == sizeof got) last = got;
    ::close(acks[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Without this, a child that died early would leave last at -1 and the loop below would check
    // nothing.
    ASSERT_GE(last, 30);

    PrefsStore store(dir.Path());
    // Checks only up to last: the child may have been killed between storing a value and reporting
    // it, so a later counter may or may not be there.
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store.GetInt("Counter" + std::to_string(i), -1), i);
}

// No destructor runs in the child, so whatever the parent finds must have reached the file during
// the setter calls themselves.
TEST(Prefs, ValuesSurviveAProcessEndingWithoutClosingTheStore) {
    struct Case {
        const char* name;
        void (*end)();
    };
    const Case cases[] = {
        {"exit without cleanup", [] { ::_exit(0); }},
        {"killed by its own signal", [] { ::raise(SIGKILL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        {
            PrefsStore seed(dir.Path());
            // Stored and closed before the fork, so the child's DeleteKey has a real row to remove
            // and no open connection crosses the fork.
            seed.SetInt("Doomed", 1);
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = new PrefsStore(dir.Path());  // never closed
            store->SetInt("Level", 12);
            store->SetFloat("Volume", 0.5f);
            store->SetString("LastClaimDate", "2026-12-26");
            // Second write to the same key: the parent must find 13, not 12.
            store->SetInt("Level", 13);
            store->DeleteKey("Doomed");
            c.end();
            ::_exit(9);
        }
        // The store below may be opened only once the child is gone, or it could read before the
        // child's last write.
        int status = 0;
        ::waitpid(child, &status, 0);
        PrefsStore store(dir.Path());
        EXPECT_EQ(store.GetInt("Level"), 13);
        EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
        EXPECT_EQ(store.GetString("LastClaimDate"), "2026-12-26");
        EXPECT_FALSE(store.HasKey("Doomed"));
    }
}

// A real store file of several pages, closed cleanly so that everything is in the main file.
std::string ValidDatabaseBytes() {
    TempFolder dir;
    {
        PrefsStore store(dir.Path());
        // 200 values of 100 characters make at least 20000 bytes of text, enough to fill several
        // pages of 4096 bytes.
        for (int i = 0; i < 200; ++i) store.SetString("Key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    return ReadBytes(dir / PrefsStore::kFileName);
}

// Feeds the store several kinds of broken file. Each must end up under a new name with its bytes
// unchanged, while an empty, working store takes its place.
TEST(Prefs, CorruptFileIsMovedAsideWithItsJournalsAndTheStoreStartsEmpty) {
    const std::string valid = ValidDatabaseBytes();
    // The damage below falls within the second 4096-byte page, so the file must reach beyond it.
    ASSERT_GT(valid.size(), 8192u);
    struct Case {
        const char* name;
        std::string db;
        bool withSidecars;  // -wal and -shm files beside it, which must move with it
        bool shmRebuilt;    // SQLite read the file and so rewrote its shared-memory index
    };
    std::string damagedPage = valid;
    // Overwrites bytes 4104 to 4695, inside the second page. The file header in the first page
    // stays valid, so the damage shows only when that page is read.
    for (size_t i = 4096 + 8; i < 4096 + 600; ++i) damagedPage[i] = static_cast<char>(0xA5);
    const Case cases[] = {
        {"text that is no database", std::string(3000, 'G'), true, false},
        {"zero-filled", std::string(8192, '\0'), true, false},
        {"truncated to part of its header", valid.substr(0, 60), false, false},
        {"truncated to half", valid.substr(0, valid.size() / 2), false, false},
        {"a damaged page", damagedPage, false, false},
        {"a damaged page with journals", damagedPage, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir / PrefsStore::kFileName;
        WriteBytes(file, c.db);
        if (c.withSidecars) {
            WriteBytes(dir / "prefs.db-wal", "old wal bytes");
            WriteBytes(dir / "prefs.db-shm", "old shm bytes");
        }
        LogCapture log;
        {
            PrefsStore store(dir.Path());
            EXPECT_FALSE(store.IsInMemory());
            EXPECT_FALSE(store.HasKey("Key0"));
            store.SetInt("Fresh", 1);
        }
        // Leaves out the journals, which share the prefix, to find the name of the database
        // itself.
        fs::path aside;
        for (const fs::path& p : CorruptSiblings(dir.Path())) {
            const std::string name = p.filename().string();
            if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) aside = p;
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadBytes(aside), c.db);
        if (c.withSidecars) {
            EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "old wal bytes");
            EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
            if (!c.shmRebuilt) {
                EXPECT_EQ(ReadBytes(aside.string() + "-shm"), "old shm bytes");
            }
        }
        // A successful recovery logs one warning and no error, because the store still saves to
        // disk.
        EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 1);
        EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 0);
        EXPECT_TRUE(log.ContainsSubstring("Preference store " + file.string() + " is corrupt"));
        EXPECT_TRUE(log.ContainsSubstring("moved it aside to " + aside.string()));
        // Shows that the replacement file really holds the new value and loads again.
        PrefsStore reopened(dir.Path());
        EXPECT_EQ(reopened.GetInt("Fresh"), 1);
    }
}

// A lock held by someone else must never be taken for corruption: the store falls back to memory
// and leaves the file where it is.
TEST(Prefs, LockedFileLeavesTheStoreInMemoryAndTheFileUntouched) {
    struct Case {
        const char* name;
        bool walFile;       // the file already uses the write-ahead journal
        bool oldValuesRead; // readers still get through the other connection's lock
    };
    const Case cases[] = {
        {"write-ahead file with a writer holding it", true, true},
        {"rollback-journal file locked exclusively", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir / PrefsStore::kFileName;
        if (c.walFile) {
            PrefsStore seed(dir.Path());
            seed.SetInt("Level", 4);
        } else {
            // A raw connection leaves the file in SQLite's default rollback-journal mode, in which
            // an exclusive lock shuts out readers too.
            RawConnection seed(file);
            ASSERT_EQ(seed.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT);"
                                "INSERT INTO prefs VALUES('Level', 1, 4, NULL, NULL)"),
                      SQLITE_OK);
        }
        RawConnection holder(file);
        // Holds the write lock, with an uncommitted row, until the ROLLBACK below. In write-ahead
        // mode others can still read the last committed state, so Level reads 4 there and gives
        // the default -1 in the other case.
        ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('Pending', 1, 1, NULL, NULL)"), SQLITE_OK);
        // Taken after the holder's insert, so a later difference can only come from the store.
        const std::string before = ReadBytes(file);
        {
            LogCapture log;
            PrefsStore store(dir.Path(), kQuickRetry);
            EXPECT_TRUE(store.IsInMemory());
            EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 1);
            EXPECT_TRUE(log.ContainsSubstring("Preference store " + file.string() + " could not be used"));
            EXPECT_TRUE(log.ContainsSubstring("running on an in-memory store, changes will not be saved"));
            EXPECT_EQ(store.GetInt("Level", -1), c.oldValuesRead ? 4 : -1);
            store.SetInt("Level", 99);
            EXPECT_EQ(store.GetInt("Level"), 99);
            // The value 99 lives in memory only, and Save must admit that.
            EXPECT_FALSE(store.Save());
        }
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_TRUE(CorruptSiblings(dir.Path()).empty());
        // Drops the Pending row and frees the file. The next store must find Level at its old 4,
        // not 99.
        ASSERT_EQ(holder.Exec("ROLLBACK"), SQLITE_OK);
        PrefsStore after(dir.Path());
        EXPECT_EQ(after.GetInt("Level"), 4);
        EXPECT_FALSE(after.HasKey("Pending"));
    }
}

TEST(Prefs, FolderThatCannotBeCreatedLeavesTheStoreInMemory) {
    TempFolder dir;
    // A regular file in the folder's place makes creation fail for every user, which a permission
    // change would not.
    WriteBytes(dir / "not-a-folder", "x");
    LogCapture log;
    PrefsStore store(dir / "not-a-folder", kQuickRetry);
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_TRUE(log.ContainsSubstring("running on an in-memory store"));
    store.SetInt("A", 1);
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(ReadBytes(dir / "not-a-folder"), "x");
}

// Here the lock comes after a successful open, so the store stays tied to its file and keeps the
// failed changes for a later Save.
TEST(Prefs, FailedWriteKeepsTheValueAndSaveWritesItLater) {
    TempFolder dir;
    PrefsStore store(dir.Path(), kQuickRetry);
    store.SetInt("Kept", 1);
    store.SetInt("Removed", 1);
    RawConnection holder(dir / PrefsStore::kFileName);
    ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('Other', 1, 5, NULL, NULL)"), SQLITE_OK);
    {
        LogCapture log;
        store.SetInt("Level", 8);
        store.DeleteKey("Removed");
        EXPECT_TRUE(log.ContainsSubstring("Could not save preference \"Level\" to " + store.FilePath().string()));
        EXPECT_TRUE(log.ContainsSubstring("keeping it in memory"));
        // One error for the set and one for the delete.
        EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 2);
        EXPECT_EQ(store.GetInt("Level"), 8);
        EXPECT_FALSE(store.HasKey("Removed"));
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.IsInMemory());
    }
    // Commits instead of rolling back, so the file gains a row this store has never seen. Save
    // must add its own pending changes without wiping Other.
    ASSERT_EQ(holder.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(store.Save());
    PrefsStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("Level"), 8);
    EXPECT_EQ(reopened.GetInt("Kept"), 1);
    EXPECT_EQ(reopened.GetInt("Other"), 5);
    EXPECT_FALSE(reopened.HasKey("Removed"));
}

// Each bad row breaks a different rule, and only that row may be lost. The text 'five' stays text
// in an INTEGER column, 4294967296 is 2^32 and would become 0 if cut to 32 bits, and 1e300 is
// beyond the range of float.
TEST(Prefs, UnreadableRowsAreSkippedWithAWarning) {
    TempFolder dir;
    {
        RawConnection raw(dir / PrefsStore::kFileName);
        ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT);"
                           "INSERT INTO prefs VALUES('Good', 1, 5, NULL, NULL);"
                           "INSERT INTO prefs VALUES('UnknownKind', 9, 5, NULL, NULL);"
                           "INSERT INTO prefs VALUES('IntAsText', 1, 'five', NULL, NULL);"
                           "INSERT INTO prefs VALUES('IntTooBig', 1, 4294967296, NULL, NULL);"
                           "INSERT INTO prefs VALUES('FloatTooBig', 2, NULL, 1e300, NULL);"
                           "INSERT INTO prefs VALUES('StringMissing', 3, NULL, NULL, NULL);"),
                  SQLITE_OK);
    }
    LogCapture log;
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Good"), 5);
    for (const char* key : {"UnknownKind", "IntAsText", "IntTooBig", "FloatTooBig", "StringMissing"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(fmt::format("Preference store {}: ignoring unreadable value of key \"{}\"",
                                             store.FilePath().string(), key)))
            << key;
    }
    // Setting a skipped key must replace the bad row still in the file, as the reopened store
    // confirms.
    store.SetInt("IntAsText", 6);
    EXPECT_EQ(PrefsStore(dir.Path()).GetInt("IntAsText"), 6);
}

// The store stays open while the main file is read, so it is Save and not closing that moved the
// value out of the journal.
TEST(Prefs, SaveCheckpointsTheJournalIntoTheFile) {
    TempFolder dir;
    PrefsStore store(dir.Path());
    store.SetString("Name", "Tom");
    ASSERT_TRUE(store.Save());
    EXPECT_NE(ReadBytes(dir / PrefsStore::kFileName).find("Tom"), std::string::npos);
}

// Seeds a store of rollback-journal kind (as an older build or another tool leaves it) whose
// index no longer matches its table: the quick check passes, the full check does not.
std::string SeedCorruptIndex(const fs::path& file, int rows) {
    {
        RawConnection raw(file);
        // A TEXT primary key makes SQLite keep a separate automatic index, which is what gets
        // damaged below.
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT)");
        for (int i = 0; i < rows; ++i)
            raw.Exec(fmt::format("INSERT INTO prefs VALUES('Key{:02}', 1, {}, NULL, NULL)", i, i).c_str());
        // The byte offsets below rest on the index having page 3 as its root.
        EXPECT_EQ(raw.Count("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"), 3);
    }
    std::string bytes = ReadBytes(file);
    // The index's copy of one key, in its root page (page 3), renamed: its entry no longer
    // points at a row of that key.
    const size_t page = 4096 * 2;
    // The table holds the same text on an earlier page, so the search starts at byte 8192 and the
    // match must lie before 12288.
    size_t at = bytes.find("Key05", page);
    EXPECT_TRUE(at != std::string::npos && at < page + 4096);
    // Turns Key05 into Kez05. The length stays the same, so the page layout remains valid and only
    // the match between index and table is lost.
    bytes[at + 2] = 'z';
    WriteBytes(file, bytes);
    RawConnection check(file);
    EXPECT_EQ(check.Count("SELECT COUNT(*) FROM pragma_quick_check WHERE quick_check = 'ok'"), 1);
    EXPECT_EQ(check.Count("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 0);
    return bytes;
}

bool IntegrityOk(const fs::path& file) {
    RawConnection check(file);
    // A query that cannot run gives -1 and so counts as not intact.
    return check.Count("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'") == 1;
}

TEST(Prefs, ACorruptIndexIsRepairedAtOpenKeepingEveryReadableValue) {
    TempFolder dir;
    const fs::path file = dir / PrefsStore::kFileName;
    const std::string seeded = SeedCorruptIndex(file, 20);
    {
        LogCapture log;
        PrefsStore store(dir.Path());
        ASSERT_FALSE(store.IsInMemory());
        // Key05 is included although its index entry is wrong, so the values have to come from the
        // table's own rows.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(store.GetInt(fmt::format("Key{:02}", i), -1), i);
        EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 1);
        EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 0);
        EXPECT_TRUE(log.ContainsSubstring("Preference store " + file.string() + " is corrupt (integrity check: "));
        EXPECT_TRUE(log.ContainsSubstring("started a fresh store with the 20 values that still read"));
        store.SetInt("Key05", 50);
        store.SetInt("Fresh", 1);
        EXPECT_TRUE(store.Save());
    }
    const auto aside = CorruptSiblings(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), seeded) << "the file moved aside is the player's, byte for byte";
    EXPECT_TRUE(IntegrityOk(file));
    PrefsStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("Key05"), 50);
    EXPECT_EQ(reopened.GetInt("Key19"), 19);
    EXPECT_EQ(reopened.GetInt("Fresh"), 1);
    EXPECT_EQ(CorruptSiblings(dir.Path()).size(), 1u) << "the fresh store opens cleanly";
}

// The file turns corrupt while the store has it open, so the store still has its values in memory
// and can carry them all into a fresh file.
TEST(Prefs, CorruptionFoundByAWriteMovesTheFileAsideAndKeepsEveryValue) {
    struct Case {
        const char* name;
        bool deferred;  // the failing write is a deferred batch's commit
    };
    for (const Case c : {Case{"write-through", false}, Case{"deferred batch", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir / PrefsStore::kFileName;
        PrefsStore store(dir.Path());
        for (int i = 0; i < 20; ++i) store.SetInt(fmt::format("Key{:02}", i), i);
        store.SetString("Name", "Tom");
        {
            // Another writer points the key index at the table's own pages.
            RawConnection raw(file);
            long long table = raw.Count("SELECT rootpage FROM sqlite_master WHERE name = 'prefs'");
            long long version = raw.Count("PRAGMA schema_version");
            // SQLite refuses direct changes to sqlite_master unless this is on.
            ASSERT_EQ(raw.Exec("PRAGMA writable_schema = ON"), SQLITE_OK);
            ASSERT_EQ(raw.Exec(fmt::format("UPDATE sqlite_master SET rootpage = {} WHERE name = 'sqlite_autoindex_prefs_1'", table).c_str()),
                      SQLITE_OK);
            // Raising the schema version makes the open store reload the schema at its next
            // statement. Otherwise it could go on using the index root it has cached.
            ASSERT_EQ(raw.Exec(fmt::format("PRAGMA schema_version = {}", version + 1).c_str()), SQLITE_OK);
        }
        bool deferring = c.deferred;
        // While the callback returns true, the changes below wait for Commit; when it returns
        // false, each is written as it is made.
        store.DeferWritesWhile([&deferring] { return deferring; });
        LogCapture log;
        store.SetInt("Key03", 30);
        store.DeleteKey("Key04");
        store.SetInt("New", 1);
        if (c.deferred) {
            EXPECT_TRUE(store.Commit());
        }
        EXPECT_FALSE(store.IsInMemory());
        // Three changes follow the damage, but only the first failing write may trigger a move;
        // the others go to the fresh file.
        EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsSubstring("Preference store " + file.string() + " is corrupt (write: "));
        EXPECT_TRUE(log.ContainsSubstring("moved it aside to "));
        int asideFiles = 0;
        for (const fs::path& p : CorruptSiblings(dir.Path()))
            asideFiles += p.filename().string().find("-wal") == std::string::npos && p.filename().string().find("-shm") == std::string::npos;
        EXPECT_EQ(asideFiles, 1);
        store.SetInt("After", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(IntegrityOk(file));
        PrefsStore reopened(dir.Path());
        EXPECT_EQ(reopened.GetInt("Key03"), 30);
        EXPECT_FALSE(reopened.HasKey("Key04"));
        EXPECT_EQ(reopened.GetInt("Key19"), 19);
        EXPECT_EQ(reopened.GetString("Name"), "Tom");
        EXPECT_EQ(reopened.GetInt("New"), 1);
        EXPECT_EQ(reopened.GetInt("After"), 2);
    }
}

// Runs the same batch through three ways of ending it, which must leave the same rows behind.
TEST(Prefs, DeferredWritesReachTheFileTogetherAtCommitSaveOrClose) {
    struct Case {
        const char* name;
        // Takes the owning pointer by reference so that the close case can destroy the store.
        void (*finish)(std::unique_ptr<PrefsStore>&);
    };
    const Case cases[] = {
        {"commit", [](std::unique_ptr<PrefsStore>& s) { EXPECT_TRUE(s->Commit()); }},
        {"save", [](std::unique_ptr<PrefsStore>& s) { EXPECT_TRUE(s->Save()); }},
        {"close", [](std::unique_ptr<PrefsStore>& s) { s.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        auto store = std::make_unique<PrefsStore>(dir.Path());
        // Written before deferral starts, so the file has a row for the deferred delete to remove.
        store->SetInt("Doomed", 1);
        bool deferring = true;
        store->DeferWritesWhile([&deferring] { return deferring; });
        // A hundred writes to one key must end as a single row holding the last value, 99.
        for (int i = 0; i < 100; ++i) store->SetInt("Coins", i);
        store->SetString("Name", "Tom");
        store->DeleteKey("Doomed");
        EXPECT_EQ(store->GetInt("Coins"), 99) << "reads see deferred values";
        EXPECT_FALSE(store->HasKey("Doomed"));
        {
            // Another connection sees only what is committed: no Coins yet, and Doomed still
            // present although the store itself already hides it.
            RawConnection raw(dir / PrefsStore::kFileName);
            EXPECT_EQ(raw.Count("SELECT COUNT(*) FROM prefs WHERE key = 'Coins'"), 0) << "nothing written before the commit";
            EXPECT_EQ(raw.Count("SELECT COUNT(*) FROM prefs WHERE key = 'Doomed'"), 1);
        }
        c.finish(store);
        RawConnection raw(dir / PrefsStore::kFileName);
        EXPECT_EQ(raw.Count("SELECT ival FROM prefs WHERE key = 'Coins'"), 99);
        EXPECT_EQ(raw.Count("SELECT COUNT(*) FROM prefs WHERE key = 'Name'"), 1);
        EXPECT_EQ(raw.Count("SELECT COUNT(*) FROM prefs WHERE key = 'Doomed'"), 0);
    }
}

}  // namespace
}  // namespace engine
