// A child process writes preferences in a loop and acknowledges each set over a pipe; the parent
// kills it at seeded random moments. No acknowledged value may be lost, and the database must
// still pass its integrity check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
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

// What frame `frame` of the writer does, the same in the child and in the parent's model:
// new keys, overwrites (also of another kind), deletes, the frame number, and now and then an
// explicit save at the frame's end.
struct FrameOp {
    std::string key;
    std::optional<std::variant<int, float, std::string>> value;  // nullopt: delete
};

std::vector<FrameOp> OpsOfFrame(int frame) {
    std::mt19937 rng(static_cast<uint32_t>(frame) * 2654435761u + 17u);
    std::vector<FrameOp> ops;
    const int n = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int i = 0; i < n; ++i) {
        FrameOp op;
        op.key = "k" + std::to_string(std::uniform_int_distribution<int>(0, 60)(rng));
        int what = std::uniform_int_distribution<int>(0, 9)(rng);
        if (what < 5) op.value = frame * 100 + i;
        else if (what < 7) op.value = static_cast<float>(frame) + 0.5f;
        else if (what < 9) op.value = std::string("v") + std::to_string(frame);
        ops.push_back(std::move(op));
    }
    ops.push_back({"frame", frame});
    return ops;
}

using Model = std::map<std::string, std::variant<int, float, std::string>>;

Model ModelAfter(int frames) {
    Model m;
    for (int f = 1; f <= frames; ++f)
        for (auto& op : OpsOfFrame(f)) {
            if (op.value) m[op.key] = *op.value;
            else m.erase(op.key);
        }
    return m;
}

// The game's writer: each frame's sets reach the file together at the frame's end, and the frame
// is acknowledged after it. The parent kills it at random moments, also during start-up (store
// creation and open), several times in a row with no clean reopen between them. The file must
// always hold exactly the state after some whole frame, at least the last acknowledged one.
TEST(PrefsKill, FramesAcknowledgedAtTheirEndSurviveKillsInARowAndDuringOpen) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    testing_support::TempFolder dir;
    std::mt19937 rng(20261227);
    int acknowledged = 0;  // frames 1..acknowledged were acknowledged across all runs
    int checks = 0;
    for (int round = 0; round < 24; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            engine::EngineSettings settings;
            settings.dataFolder = dir.path();
            engine::Engine eng(settings);
            int frame = engine::Prefs::GetInt("frame", 0);
            std::vector<FrameOp> ops;
            eng.AddPhaseHook(engine::FramePhase::AfterUpdate, [&] {
                for (auto& op : ops) {
                    if (!op.value) engine::Prefs::DeleteKey(op.key);
                    else if (auto i = std::get_if<int>(&*op.value)) engine::Prefs::SetInt(op.key, *i);
                    else if (auto f = std::get_if<float>(&*op.value)) engine::Prefs::SetFloat(op.key, *f);
                    else engine::Prefs::SetString(op.key, std::get<std::string>(*op.value));
                }
                if (frame % 5 == 0) engine::Prefs::Save();
            });
            for (;;) {
                ++frame;
                ops = OpsOfFrame(frame);
                eng.Step();
                if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
            }
        }
        close(fds[1]);
        // Some rounds are killed before any frame, during the engine's start and the store's open.
        const bool early = round % 4 == 1;
        if (early) {
            usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
        } else {
            int wanted = std::uniform_int_distribution<int>(1, 12)(rng);
            int got = 0, value = 0;
            while (got < wanted && read(fds[0], &value, sizeof value) == sizeof value) {
                acknowledged = std::max(acknowledged, value);
                ++got;
            }
        }
        kill(pid, SIGKILL);
        int value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) acknowledged = std::max(acknowledged, value);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);

        // Checked (a clean open) only every third round: kills in between follow each other.
        if (round % 3 != 2) continue;
        ++checks;
        engine::PrefsStore reopened(dir.path());
        ASSERT_FALSE(reopened.IsInMemory());
        const int onDisk = reopened.GetInt("frame", 0);
        ASSERT_GE(onDisk, acknowledged) << "round " << round << " lost an acknowledged frame";
        const Model expected = ModelAfter(onDisk);
        for (int k = 0; k <= 60; ++k) {
            const std::string key = "k" + std::to_string(k);
            auto it = expected.find(key);
            if (it == expected.end()) {
                ASSERT_FALSE(reopened.HasKey(key)) << "round " << round << ", frame " << onDisk << ": " << key;
            } else if (auto i = std::get_if<int>(&it->second)) {
                ASSERT_EQ(reopened.GetInt(key, -1), *i) << "round " << round << ", frame " << onDisk << ": " << key;
            } else if (auto f = std::get_if<float>(&it->second)) {
                ASSERT_EQ(reopened.GetFloat(key, -1.f), *f) << "round " << round << ", frame " << onDisk << ": " << key;
            } else {
                ASSERT_EQ(reopened.GetString(key, "?"), std::get<std::string>(it->second))
                    << "round " << round << ", frame " << onDisk << ": " << key;
            }
        }
    }
    EXPECT_TRUE(IntegrityOk(dir.path() / engine::PrefsStore::kFileName));
    EXPECT_GT(acknowledged, 30);
    EXPECT_EQ(checks, 8);
    EXPECT_TRUE(std::filesystem::directory_iterator(dir.path()) != std::filesystem::directory_iterator());
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "a kill made the store look corrupt";
}

}  // namespace
