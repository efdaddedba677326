/*
 * Runs the built game as a separate process without a display and judges it by its exit code, its
 * output and its summary text. Each test seeds stored progress in its own data folder, changes a
 * copy of the content where needed, starts the game and then reads the result. Seeding and content
 * changes must be on disk before the run, since files are the only way in.
 */
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

using testing_support::GameBinary;
using RunResult = testing_support::GameRun;

// The frame limit makes the run end by itself. An empty `contentDir` leaves the option out, so the
// game uses its default content.
RunResult RunGame(const fs::path& dataDir, const fs::path& contentDir = {}) {
    using testing_support::Quote;
    std::string args = "--headless --frames 60 --log-level info --data-dir " + Quote(dataDir.string());
    if (!contentDir.empty()) args += " --content " + Quote(contentDir.string());
    return testing_support::RunGame(args);
}

void SeedProgress(const fs::path& dataDir) {
    // The store is local to this function, so it is closed before the game opens the same folder.
    engine::PrefsStore store(dataDir);
    store.SetInt("Level", 3);
    store.SetInt("XP", 7);
    store.SetInt("Money", 120);
}

// A copy of the game's content to change for one run.
fs::path CopyContent(const fs::path& into) {
    fs::path dst = into / "content";
    fs::copy(CAT_CONTENT_DIR, dst, fs::copy_options::recursive);
    return dst;
}

// Turns on the creative switch in the copied scene. The ASSERT returns only from this helper, not
// from the calling test, but the failure is still recorded.
void SetCreativeBuild(const fs::path& content) {
    fs::path scene = content / "scenes" / "BaseScene.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
    bool found = false;
    // value() returns a copy, which is enough for looking. The second loop has to write, so it
    // goes through a reference, and it checks contains() first because operator[] would add a null
    // "components" to objects without one.
    for (auto& obj : doc["objects"])
        for (auto& c : obj.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "GameManager") found = true;
    ASSERT_TRUE(found);
    for (auto& obj : doc["objects"])
        if (obj.contains("components"))
            for (auto& c : obj["components"])
                if (c.value("type", "") == "GameManager") c["isCreativeBuild"] = true;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the game reads it.
    std::ofstream(scene) << doc.dump(2);
}

}  // namespace

class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so a build without the game binary
        // reports skipped tests, not failures.
        if (!fs::exists(GameBinary())) GTEST_SKIP() << "no game binary beside " << fs::read_symlink("/proc/self/exe");
    }
    testing_support::TempFolder data_;
    testing_support::TempFolder scratch_;
};

TEST_F(HeadlessGame, StoredProgressReachesTheSummary) {
    SeedProgress(data_.path());
    RunResult r = RunGame(data_.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string s = r.Summary();
    EXPECT_NE(s.find("scene=BaseScene"), std::string::npos) << r.output;
    EXPECT_NE(s.find("state=GamePlay"), std::string::npos) << s;
    EXPECT_NE(s.find("level=3"), std::string::npos) << s;
    EXPECT_NE(s.find("xp=7"), std::string::npos) << s;
    // The seeded 120 and the coin of the first-run grant of the default skin.
    EXPECT_NE(s.find("coins=121"), std::string::npos) << s;
    EXPECT_NE(r.output.find("GameState.GamePlay"), std::string::npos);
}

TEST_F(HeadlessGame, TheCreativeBuildStartsWith9999Coins) {
    // The seeded 120 coins must be replaced, not added to: 9999 + 1 + 1 - 3350 = 6651. The level
    // of 3 is still loaded as stored.
    SeedProgress(data_.path());
    fs::path content = CopyContent(scratch_.path());
    SetCreativeBuild(content);
    RunResult r = RunGame(data_.path(), content);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // 9999, then the shop's first filling: the default skin's coin from the first-run grant and
    // again from the creative purchases, which buy every other skin (3350 coins in all) and
    // leave the last one equipped.
    EXPECT_NE(r.Summary().find("coins=6651"), std::string::npos) << r.Summary();
    EXPECT_NE(r.Summary().find("skin=Skin_15"), std::string::npos) << r.Summary();
    EXPECT_NE(r.Summary().find("level=3"), std::string::npos) << r.Summary();
}

TEST_F(HeadlessGame, MissingPlayerDataEndsTheRunWithAnError) {
    SeedProgress(data_.path());
    fs::path content = CopyContent(scratch_.path());
    fs::remove(content / "resources" / "UserData.json");
    RunResult r = RunGame(data_.path(), content);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\"UserData\" is missing"), std::string::npos) << r.output;
    EXPECT_NE(r.Summary().find("state=MainMenu"), std::string::npos) << r.Summary();
    // The stored progress is untouched.
    engine::PrefsStore store(data_.path());
    // The store is opened again only after the game has ended. A run that stopped early must not
    // write default values over the player's money.
    EXPECT_EQ(store.GetInt("Money"), 120);
}
