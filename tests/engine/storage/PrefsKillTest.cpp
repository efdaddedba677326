// A child process writes preferences in a loop and acknowledges each set over a pipe; the parent
// kills it at seeded random moments. No acknowledged value may be lost, and the database must
// still pass its integrity check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"

namespace {

int IntegrityOk(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 0;
    sqlite3_stmt* st = nullptr;
    int ok = 0;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    sqlite3_close(h);
    return ok;
}

TEST(PrefsKill, AcknowledgedWritesSurviveKill) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    testing_support::TempFolder dir;
    std::mt19937 rng(20261226);
    int acknowledged = 0;  // values 0..acknowledged-1 were acknowledged across all runs
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            engine::PrefsStore store(dir.path());
            for (int i = acknowledged;; ++i) {
                store.SetInt("k" + std::to_string(i), i);
                store.SetString("last", std::to_string(i));
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(fds[1]);
        int wanted = std::uniform_int_distribution<int>(1, 40)(rng);
        int got = 0, value = 0;
        while (got < wanted && read(fds[0], &value, sizeof value) == sizeof value) {
            acknowledged = value + 1;
            ++got;
        }
        kill(pid, SIGKILL);
        // Acknowledgements already in the pipe count as well.
        while (read(fds[0], &value, sizeof value) == sizeof value) acknowledged = value + 1;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);

        engine::PrefsStore reopened(dir.path());
        ASSERT_FALSE(reopened.IsInMemory());
        for (int i = 0; i < acknowledged; ++i)
            ASSERT_EQ(reopened.GetInt("k" + std::to_string(i), -1), i) << "round " << round << " lost k" << i;
        EXPECT_GE(std::stoi(reopened.GetString("last", "-1")), acknowledged - 1);
    }
    EXPECT_TRUE(IntegrityOk(dir.path() / engine::PrefsStore::kFileName));
    EXPECT_GT(acknowledged, 20);
}

}  // namespace
