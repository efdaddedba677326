#include "engine/storage/PrefsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored in the kind column; the numbers are part of the file format.
enum class Kind : int { Int = 1, Float = 2, String = 3 };

using Value = std::variant<int, float, std::string>;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using KeyMap = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// Owns one prepared statement.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    void Reset() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }
    // Runs to completion and resets, keeping the first error.
    int Run() {
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {}
        int resetRc = sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return rc == SQLITE_DONE ? resetRc : rc;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Reads a text or blob column whole, embedded NUL bytes included.
std::string ColumnBytes(sqlite3_stmt* st, int col) {
    auto data = static_cast<const char*>(sqlite3_column_blob(st, col));
    auto size = static_cast<size_t>(sqlite3_column_bytes(st, col));
    return data ? std::string(data, size) : std::string();
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Why the file cannot be an SQLite database, judged from its first bytes; nullopt when it is
// missing, empty (a new store) or starts like a database.
std::optional<std::string> HeaderProblem(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    char header[100];
    in.read(header, sizeof header);
    auto got = static_cast<size_t>(in.gcount());
    if (got == 0) return std::nullopt;
    if (got < sizeof header) return fmt::format("file is too short to be a database ({} bytes)", got);
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return std::string("file is not a database");
    return std::nullopt;
}

enum class OpenResult { Ok, Corrupt, Failed };

}  // namespace

struct PrefsStore::Impl {
    fs::path path;
    RetryPolicy retry;
    sqlite3* db = nullptr;
    KeyMap<Value> cache;
    // Keys whose cached state (present or deleted) is not yet on disk after a failed write.
    KeySet dirty;
    bool wipePending = false;
    bool fellBack = false;
    bool repairing = false;
    // Values read from a corrupt file, waiting for the fresh one.
    KeyMap<Value> salvaged;
    std::string lastError;

    Statement upsert, remove, removeAll, begin, commit, rollback;
    std::function<bool()> deferring;

    ~Impl() {
        // Changes still held for a batch go out with the close.
        if (db) Flush({});
        Close(true);
    }

    bool Deferring() const { return deferring && deferring(); }

    // Only a healthy store folds its journal into the file on close; a store being given up
    // leaves every file as it found it.
    void Close(bool checkpoint = false) {
        for (Statement* s : {&upsert, &remove, &removeAll, &begin, &commit, &rollback}) s->Reset();
        if (db && checkpoint) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Message(int rc) const {
        if (db) return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
        return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
    }

    void Open() {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            FallBack(fmt::format("could not create folder {}: {}", path.parent_path().string(), ec.message()));
            return;
        }
        bool movedAside = false;
        int attemptsLeft = std::max(1, retry.attempts);
        while (attemptsLeft > 0) {
            OpenResult r = TryOpen();
            if (r == OpenResult::Ok) {
                if (movedAside) Restore();
                return;
            }
            Close();
            if (r == OpenResult::Corrupt) {
                // One move per open: a fresh file that is corrupt at once points at the disk, not the data.
                if (movedAside || !MoveAside()) break;
                movedAside = true;
                continue;
            }
            if (--attemptsLeft > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FallBack(lastError);
    }

    // Writes the values saved from a corrupt file into the fresh one.
    void Restore() {
        if (salvaged.empty()) return;
        for (auto& [key, value] : salvaged) {
            cache.insert_or_assign(key, std::move(value));
            dirty.insert(key);
        }
        salvaged.clear();
        Flush({});
    }

    // A write found the file corrupt: the cache holds every value, so they go into a fresh file
    // and the old one is moved aside, as at open.
    bool Repair(const std::string& why) {
        if (repairing) return false;
        repairing = true;
        lastError = "write: " + why;
        Close();
        bool ok = false;
        // Opening reads the (fresh, empty) file into the cache; the cache's values are the ones kept.
        KeyMap<Value> keep = cache;
        if (MoveAside()) {
            if (TryOpen() == OpenResult::Ok) {
                cache = std::move(keep);
                salvaged.clear();
                dirty.clear();
                wipePending = false;
                for (auto& [key, _] : cache) dirty.insert(key);
                ok = Flush({});
            } else {
                FallBack(lastError);
            }
        } else {
            FallBack(lastError);
        }
        repairing = false;
        return ok;
    }

    void FallBack(const std::string& why) {
        Close();
        fellBack = true;
        Log::Error("Preference store {} could not be used: {}; running on an in-memory store, changes will not be saved",
                   path.string(), why);
    }

    OpenResult Fail(int rc, std::string_view step) {
        lastError = fmt::format("{}: {}", step, Message(rc));
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }

    OpenResult Exec(const char* sql, std::string_view step) {
        Statement s;
        int rc = s.Prepare(db, sql);
        if (rc == SQLITE_OK) rc = s.Run();
        return rc == SQLITE_OK ? OpenResult::Ok : Fail(rc, step);
    }

    OpenResult TryOpen() {
        // SQLite discards a journal beside a file it cannot read, so such a file never reaches it.
        if (auto problem = HeaderProblem(path)) {
            lastError = *problem;
            return OpenResult::Corrupt;
        }
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "open");
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, retry.busyTimeoutMs);

        // The whole file is checked before anything is written to it: a file found corrupt is
        // moved aside exactly as the player had it, and one left alone is not changed.
        if (auto r = IntegrityCheck(); r != OpenResult::Ok) return Salvaged(r);
        {
            Statement s;
            rc = s.Prepare(db, "PRAGMA journal_mode=WAL");
            if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
            if (rc != SQLITE_ROW) return Salvaged(Fail(rc, "journal mode"));
            auto mode = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
            if (!mode || std::string_view(mode) != "wal")
                Log::Warning("Preference store {} runs in journal mode {} instead of wal", path.string(), mode ? mode : "?");
        }
        if (auto r = Exec("PRAGMA synchronous=FULL", "synchronous"); r != OpenResult::Ok) return Salvaged(r);
        if (auto r = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT)",
                          "create table");
            r != OpenResult::Ok)
            return Salvaged(r);
        if (auto r = Load(); r != OpenResult::Ok) return Salvaged(r);
        // Proves the store can take writes now, rather than failing at the first set.
        if (auto r = Exec("BEGIN IMMEDIATE", "write lock"); r != OpenResult::Ok) return Salvaged(r);
        if (auto r = Exec("COMMIT", "write lock"); r != OpenResult::Ok) return Salvaged(r);

        const std::pair<Statement*, const char*> statements[] = {
            {&upsert, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&removeAll, "DELETE FROM prefs"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (auto [stmt, sql] : statements)
            if ((rc = stmt->Prepare(db, sql)) != SQLITE_OK) return Salvaged(Fail(rc, "prepare"));
        return OpenResult::Ok;
    }

    OpenResult IntegrityCheck() {
        Statement s;
        int rc = s.Prepare(db, "PRAGMA integrity_check(1)");
        if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return Fail(rc, "integrity check");
        auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            std::string_view first = verdict ? verdict : "no verdict";
            lastError = fmt::format("integrity check: {}", first.substr(0, std::min(first.find('\n'), size_t{200})));
            return OpenResult::Corrupt;
        }
        return OpenResult::Ok;
    }

    // For a corrupt file, keeps every row that still reads (to go into the fresh store).
    OpenResult Salvaged(OpenResult r) {
        if (r == OpenResult::Corrupt && db) Salvage();
        return r;
    }

    // Reads what it can of a damaged table: forwards, then backwards from the end, so rows on
    // both sides of a damaged page survive. Rows read are merged into `salvaged`.
    void Salvage() {
        for (const char* sql : {"SELECT key, kind, ival, fval, sval FROM prefs",
                                "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY rowid DESC"}) {
            Statement s;
            if (s.Prepare(db, sql) != SQLITE_OK) return;
            while (sqlite3_step(s.get()) == SQLITE_ROW) {
                std::string key = ColumnBytes(s.get(), 0);
                if (salvaged.count(key)) continue;
                if (auto v = ReadRow(s.get())) salvaged.emplace(std::move(key), std::move(*v));
            }
        }
    }

    // The value of one row of the table, or nullopt for a row no kind can read.
    static std::optional<Value> ReadRow(sqlite3_stmt* st) {
        auto kind = static_cast<Kind>(sqlite3_column_int(st, 1));
        if (kind == Kind::Int && sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return Value(static_cast<int>(v));
        } else if (kind == Kind::Float) {
            // SQLite stores NaN as NULL.
            double v = sqlite3_column_type(st, 3) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                                  : sqlite3_column_double(st, 3);
            if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) return Value(static_cast<float>(v));
        } else if (kind == Kind::String && sqlite3_column_type(st, 4) != SQLITE_NULL) {
            return Value(ColumnBytes(st, 4));
        }
        return std::nullopt;
    }

    OpenResult Load() {
        // Filled aside so that a read failing part-way never leaves half the values visible.
        KeyMap<Value> loaded;
        Statement s;
        int rc = s.Prepare(db, "SELECT key, kind, ival, fval, sval FROM prefs");
        if (rc != SQLITE_OK) return Fail(rc, "read");
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            std::string key = ColumnBytes(s.get(), 0);
            if (auto v = ReadRow(s.get())) {
                loaded.insert_or_assign(std::move(key), std::move(*v));
                continue;
            }
            Log::Warning("Preference store {}: ignoring unreadable value of key \"{}\"", path.string(), key);
        }
        if (rc != SQLITE_DONE) return Fail(rc, "read");
        cache = std::move(loaded);
        return OpenResult::Ok;
    }

    // Renames the database and its journals to one timestamped name; nothing is deleted.
    bool MoveAside() {
        std::string stamp = ".corrupt-" + Timestamp();
        fs::path target = WithSuffix(path, stamp);
        std::error_code ec;
        for (int n = 1; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
            target = WithSuffix(path, fmt::format("{}-{}", stamp, n));
        for (std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
            fs::path from = WithSuffix(path, suffix);
            if (!fs::exists(from, ec)) continue;
            fs::rename(from, WithSuffix(target, suffix), ec);
            if (ec) {
                lastError += fmt::format("; could not move {} aside: {}", from.string(), ec.message());
                return false;
            }
        }
        if (salvaged.empty() && !repairing)
            Log::Warning("Preference store {} is corrupt ({}); moved it aside to {} and started an empty store",
                         path.string(), lastError, target.string());
        else
            Log::Warning("Preference store {} is corrupt ({}); moved it aside to {} and started a fresh store with the {} values that still read",
                         path.string(), lastError, target.string(), repairing ? cache.size() : salvaged.size());
        return true;
    }

    // Writes every change not yet on disk in one transaction. On failure the changes stay in the
    // cache and in `dirty`, to go out with the next write or Save.
    bool Flush(std::string_view key) {
        if (dirty.empty() && !wipePending) return true;
        int rc = begin.Run();
        if (rc == SQLITE_OK && wipePending) rc = removeAll.Run();
        for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) rc = WriteKey(*it);
        if (rc == SQLITE_OK) rc = commit.Run();
        if (rc == SQLITE_OK) {
            dirty.clear();
            wipePending = false;
            return true;
        }
        std::string why = Message(rc);
        if (!sqlite3_get_autocommit(db)) rollback.Run();
        if (IsCorruption(rc)) return Repair(why);
        if (key.empty())
            Log::Error("Could not save preferences to {}: {}; keeping the changes in memory", path.string(), why);
        else
            Log::Error("Could not save preference \"{}\" to {}: {}; keeping it in memory", key, path.string(), why);
        return false;
    }

    int WriteKey(const std::string& key) {
        auto found = cache.find(key);
        if (found == cache.end()) {
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return remove.Run();
        }
        sqlite3_stmt* st = upsert.get();
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const Value& v = found->second;
        if (auto i = std::get_if<int>(&v)) {
            sqlite3_bind_int(st, 2, static_cast<int>(Kind::Int));
            sqlite3_bind_int64(st, 3, *i);
        } else if (auto f = std::get_if<float>(&v)) {
            sqlite3_bind_int(st, 2, static_cast<int>(Kind::Float));
            sqlite3_bind_double(st, 4, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_int(st, 2, static_cast<int>(Kind::String));
            sqlite3_bind_text(st, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return upsert.Run();
    }

    void Set(std::string_view key, Value value) {
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(std::string(key), std::move(value)).first;
        else it->second = std::move(value);
        if (!db) return;
        dirty.insert(it->first);
        if (!Deferring()) Flush(key);
    }

    template <class T>
    const T* Find(std::string_view key) const {
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

PrefsStore::PrefsStore() : impl_(std::make_unique<Impl>()) {}

PrefsStore::PrefsStore(const std::filesystem::path& dataFolder) : PrefsStore(dataFolder, RetryPolicy{}) {}

PrefsStore::PrefsStore(const std::filesystem::path& dataFolder, RetryPolicy retry) : impl_(std::make_unique<Impl>()) {
    impl_->path = dataFolder / kFileName;
    impl_->retry = retry;
    impl_->Open();
}

PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

void PrefsStore::SetInt(std::string_view key, int value) { impl_->Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { impl_->Set(key, std::string(value)); }

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = impl_->Find<int>(key);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = impl_->Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = impl_->Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return impl_->cache.find(key) != impl_->cache.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return;
    impl_->cache.erase(it);
    if (!impl_->db) return;
    impl_->dirty.insert(std::string(key));
    if (!impl_->Deferring()) impl_->Flush(key);
}

void PrefsStore::DeleteAll() {
    impl_->cache.clear();
    if (!impl_->db) return;
    impl_->dirty.clear();
    impl_->wipePending = true;
    if (!impl_->Deferring()) impl_->Flush({});
}

void PrefsStore::DeferWritesWhile(std::function<bool()> deferring) { impl_->deferring = std::move(deferring); }

bool PrefsStore::Commit() {
    Impl& s = *impl_;
    if (!s.db) return !s.fellBack;
    return s.Flush({});
}

bool PrefsStore::Save() {
    Impl& s = *impl_;
    if (!s.db) return !s.fellBack;
    if (!s.Flush({})) return false;
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // The values are durable in the journal either way; a checkpoint that could not run is only noted.
    if (rc != SQLITE_OK) Log::Warning("Preference store {}: checkpoint did not run: {}", s.path.string(), s.Message(rc));
    return true;
}

bool PrefsStore::IsInMemory() const { return impl_->db == nullptr; }

const std::filesystem::path& PrefsStore::FilePath() const { return impl_->path; }

}  // namespace engine
