/*
 * Checks which kind of chest drops, when the drop timer runs, and what a drop announces. The first
 * fixture loads a lone ChestManager with given rates and asks it for a kind. The second uses the
 * loaded town and reads the timer under different game states, or calls ChestFell and CloseChest
 * directly. The last test starts the whole game with a remote config file and reads the drops from
 * its summary line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/state/GameManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "foundation/pools/PoolType.h"
#include "gameplay/chests/ChestManager.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

using namespace engine;

namespace {

class ChestKindTest : public testing_support::EngineTest {
protected:
    ChestManager* Manager(int gold, int silver) {
        // The rates are spliced into a small scene text, so they arrive as loaded component fields
        // and not through setters.
        GameObject* go = LoadOne(R"({"objects": [{"name": "Chests", "components": [{"type": "ChestManager",
            "_iRateGoldChest": )" + std::to_string(gold) + R"(, "_iRateSilverChest": )" + std::to_string(silver) + "}]}]}");
        return go ? go->GetComponent<ChestManager>() : nullptr;
    }
};

TEST_F(ChestKindTest, TheKindForADraw) {
    // With nothing opened yet the kind is plain whatever the draw. After that, a silver rate of 75
    // gives silver for draws 1 and 75, and gold for 0, 76 and 99.
    const struct {
        int gold, silver, opened, draw;
        PoolType kind;
    } cases[] = {
        {25, 75, 0, 0, PoolType::Chest},        {25, 75, 0, 50, PoolType::Chest},
        {0, 0, 0, 0, PoolType::Chest},          {25, 75, 1, 0, PoolType::ChestGold},
        {25, 75, 1, 1, PoolType::ChestSilver},  {25, 75, 3, 75, PoolType::ChestSilver},
        {25, 75, 1, 76, PoolType::ChestGold},   {25, 75, 1, 99, PoolType::ChestGold},
        {0, 0, 1, 0, PoolType::ChestGold},      {0, 75, 1, 0, PoolType::ChestGold},
        {0, 75, 1, 1, PoolType::ChestSilver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << "/" << c.silver << " opened " << c.opened << " draw " << c.draw);
        ChestManager* m = Manager(c.gold, c.silver);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->KindFor(c.opened, c.draw), c.kind);
        // Removed, with a frame to follow, before the next case loads its own manager.
        Object::Destroy(m->gameObject());
        Step(1);
    }
}

// The town's chest timer in the game states.
class ChestTimerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(2);
        manager_ = ChestManager::TryGetInstance();
        gm_ = GameManager::TryGetInstance();
        ASSERT_TRUE(manager_ && gm_);
    }
    // Seconds the timer gained over 30 frames in `state`.
    float Gained(GameState state) {
        // The state changes before the first reading, so time gained in the previous state is not
        // counted.
        gm_->ChangeState(state);
        const float before = manager_->lastChestFallTime;
        Step(30);
        return manager_->lastChestFallTime - before;
    }
    ChestManager* manager_ = nullptr;
    GameManager* gm_ = nullptr;
};

TEST_F(ChestTimerTest, ItRunsOutsideCutScenesAndHoldsWithoutResettingInThem) {
    for (GameState s : {GameState::GamePlay, GameState::LevelUp, GameState::LoseGame})
        EXPECT_NEAR(Gained(s), 0.5f, 0.02f) << EnumName(s);
    // Three rounds of about 0.5 s put this near 1.5, so a timer that was reset on a state change
    // would fail the check for more than 1.
    const float held = manager_->lastChestFallTime;
    EXPECT_GT(held, 1.f);
    EXPECT_FLOAT_EQ(Gained(GameState::CutScene), 0.f);
    EXPECT_FLOAT_EQ(manager_->lastChestFallTime, held);
}

TEST_F(ChestTimerTest, TheCreativeBuildNeverRunsIt) {
    gm_->isCreativeBuild = true;
    EXPECT_FLOAT_EQ(Gained(GameState::GamePlay), 0.f);
    EXPECT_EQ(ChestManager::DroppedCount(), 0);
}

TEST_F(ChestTimerTest, ADropLandsBesideTheCatAndAnnouncesItselfUntilClosed) {
    std::vector<std::pair<PoolType, bool>> events;
    GM::TryGetInstance()->action->OnChestActiveChange.Add(
        [&events](PoolType kind, bool active) { events.emplace_back(kind, active); });
    // Read before the drop, as the expected place is worked out from it: one unit above the cat
    // and one unit back along z.
    const Vector3 cat = LevelManager::TryGetInstance()->Player()->transform()->position();
    // Called directly, so the test need not wait for the timer.
    manager_->ChestFell();
    ASSERT_TRUE(manager_->chest);
    const Vector3 at = manager_->chest->transform()->position();
    EXPECT_NEAR(at.x, cat.x, 1e-4f);
    EXPECT_NEAR(at.y, cat.y + 1.f, 1e-4f);
    EXPECT_NEAR(at.z, cat.z - 1.f, 1e-4f);
    EXPECT_EQ(manager_->chest->poolType, PoolType::Chest);
    manager_->CloseChest();
    EXPECT_FALSE(manager_->chest->gameObject()->activeSelf());
    // The reference stays, so a second close announces the chest's end again.
    manager_->CloseChest();
    const std::vector<std::pair<PoolType, bool>> expected{
        {PoolType::Chest, true}, {PoolType::Chest, false}, {PoolType::Chest, false}};
    EXPECT_EQ(events, expected);
}

// Headless runs of the shipped town from a fresh folder with remote values from a file.
struct ChestRun {
    // Used only as the trace label when a run fails.
    const char* name;
    const char* remote;
    // Chests opened before the run; it is written to the store only when it is not zero.
    int opened;
    int seconds;
    // The spaces around the text matter: they keep "1:Chest" from matching inside "1:ChestGold".
    const char* chests;
    // Each of these must appear exactly once in the output.
    std::vector<const char*> lines;
};

TEST(ChestRunTest, DropsByTheRemoteInterval) {
    // Expected drops follow from interval and length: 4 s in a run of 5 s gives one, while 2 s
    // gives two, at about 2 and 4 s.
    const std::vector<ChestRun> runs{
        {"the first chest is plain", R"({"Time_Chest_Fall": "4"})", 0, 5, " chests=1:Chest ", {}},
        {"rates 0 and 0 give gold once a chest was opened",
         R"({"Time_Chest_Fall": "4", "chest_rate_gold": "0", "chest_rate_silver": "0"})", 1, 5, " chests=1:ChestGold ",
         {"chest_rate_gold: 0", "chest_rate_silver: 0"}},
        {"an interval of 0 drops nothing", R"({"Time_Chest_Fall": "0"})", 0, 10, " chests=0:none ",
         {"no chest drops while it is 0 or less"}},
        {"the interval is reached again after each drop", R"({"Time_Chest_Fall": "2"})", 0, 5, " chests=2:Chest ", {}},
    };
    for (const ChestRun& run : runs) {
        SCOPED_TRACE(run.name);
        // A new folder for each run, so no stored count or setting passes from one to the next.
        testing_support::TempFolder folder;
        const std::filesystem::path data = folder.path() / "data";
        const std::filesystem::path remote = folder.path() / "remote.json";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the game reads it.
        std::ofstream(remote) << run.remote;
        if (run.opened) {
            // Lives only in this block, so the store is gone before the game opens the same
            // folder.
            PrefsStore store(data);
            store.SetInt("ChestOpenedCount", run.opened);
        }
        testing_support::GameRun r = testing_support::RunGame(
            "--headless --scene BaseScene --seconds " + std::to_string(run.seconds) + " --data-dir " +
            testing_support::Quote(data.string()) + " --remote-config " + testing_support::Quote(remote.string()));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The added space lets the pattern's closing space match even if the chests field ends the
        // summary.
        EXPECT_NE((r.Summary() + " ").find(run.chests), std::string::npos) << r.Summary();
        for (const char* line : run.lines) EXPECT_EQ(testing_support::CountOccurrences(r.output, line), 1) << line;
    }
}

}  // namespace
