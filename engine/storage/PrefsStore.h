#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Key-value preferences: integers, floats and text under text keys. A key holds one value of one
// kind; reading it as another kind gives the caller's default, and setting another kind replaces it.
// A file-backed store writes every change through to SQLite in a committed transaction before the
// call returns, or, while writes are deferred, with the next Commit (one transaction for all of
// them); reads come from a cache. The file is checked whole at open; a corrupt file, found then
// or by a later write, is moved aside and its readable values go on in a fresh file. Use it from
// one thread.
class PrefsStore {
public:
    // How hard to try before giving up on a busy or failing file.
    struct RetryPolicy {
        int busyTimeoutMs = 250;  // SQLite waits this long for a lock, per statement
        int attempts = 3;         // tries at opening before running in memory
    };

    static constexpr const char* kFileName = "prefs.db";

    // A store that keeps its values in memory only.
    PrefsStore();
    // A store in dataFolder/prefs.db, the folder created when missing. Never throws: a corrupt file
    // is moved aside and replaced by an empty store; a file it cannot use leaves it running in memory.
    explicit PrefsStore(const std::filesystem::path& dataFolder);
    PrefsStore(const std::filesystem::path& dataFolder, RetryPolicy retry);
    ~PrefsStore();
    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // The stored value, or defaultValue when the key is missing or holds another kind.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // While `deferring` answers true, sets and deletes stay in memory (reads see them) and reach
    // the file together at the next Commit, Save or close.
    void DeferWritesWhile(std::function<bool()> deferring);
    // Writes every change not yet in the file in one transaction. False when some value is still
    // only in memory (as Save).
    bool Commit();
    // Writes again any change an earlier failed write left in memory, then checkpoints the journal
    // into the database file. False when some value is still only in memory (including a store that
    // fell back to memory); true for a store that is in memory by request.
    bool Save();
    // True when values live only in memory: asked for, or the file could not be used.
    bool IsInMemory() const;
    // The database file; empty for a store in memory by request.
    const std::filesystem::path& FilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
