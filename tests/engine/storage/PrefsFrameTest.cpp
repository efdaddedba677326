// The game's store commits a frame's sets together at the frame's end; sets between frames go
// to the file at once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/Prefs.h"
#include "support/EngineFixture.h"

namespace {

// Reads the first column of the first row through a second, read-only connection, so it sees only
// what the store has committed. Returns -1 if the file cannot be opened, the query fails or no row
// matches.
long long CountRows(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    // Closed after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close_v2(db);
    return n;
}

class PrefsFrames : public testing_support::EngineTest {
protected:
    std::filesystem::path File() const { return dataDir() / engine::PrefsStore::kFileName; }
};

TEST_F(PrefsFrames, ABurstOfSetsInAFrameReachesTheFileAtTheFramesEnd) {
    engine::Prefs::SetInt("Between", 1);
    EXPECT_EQ(CountRows(File(), "SELECT ival FROM prefs WHERE key = 'Between'"), 1) << "a set between frames is written at once";

    // -2 is neither a row count nor the helper's -1, so the check fails if the hook never runs.
    long long seenInFrame = -2;
    int hook = eng().AddPhaseHook(engine::FramePhase::AfterUpdate, [&] {
        for (int i = 1; i <= 100; ++i) engine::Prefs::SetInt("Coins", i);
        engine::Prefs::DeleteKey("Between");
        // Reads within the frame already see the pending value, though the file does not.
        EXPECT_EQ(engine::Prefs::GetInt("Coins"), 100);
        seenInFrame = CountRows(File(), "SELECT COUNT(*) FROM prefs WHERE key = 'Coins'");
    });
    Step();
    eng().RemovePhaseHook(hook);
    EXPECT_EQ(seenInFrame, 0) << "nothing of the frame is written before its end";
    EXPECT_EQ(CountRows(File(), "SELECT ival FROM prefs WHERE key = 'Coins'"), 100);
    EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM prefs WHERE key = 'Between'"), 0);
}

}  // namespace
