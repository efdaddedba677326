/*
 * Checks how experience turns into levels, and in what order a level-up is stored and announced.
 * The fixture builds the few objects the manager needs, and its start helper writes the saved
 * level and experience before the manager exists, since those values are read when it starts.
 * Gains and debug calls then run synchronously, and both announcements land in one shared journal,
 * so a comparison covers their order as well as their content. The last tests cover an absent
 * level table and a second manager in the scene.
 */
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/GameDataSO.h"
#include "gameplay/level/LevelManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A level table of Exp 10, 20, 30 behind a LevelManager, the hub's action part, and an
// experience manager started on the stored level and experience.
class ExperienceManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        table_ = DataAsset::CreateInstance<GameDataSO>();
        table_->playerDataConfig = {{1, 10, 1}, {2, 20, 2}, {3, 30, 3}};
        levelUp_ = DataAsset::CreateInstance<IntEventChannelSO>();
        GameObject* lm = GameObject::Create("LevelManager");
        lm->AddComponent<LevelManager>()->gameDataSO = table_;
        GameObject* hub = GameObject::Create("GM");
        GM* gm = hub->AddComponent<GM>();
        gm->action = hub->AddComponent<GM_Action>();
        gm->action->OnCatLevelChange.Add([this](int from, int to) {
            journal_.push_back("change " + std::to_string(from) + "->" + std::to_string(to));
        });
        // Reads the prefs at the moment of the raise, so an entry proves that the new level and
        // experience were stored before the event went out.
        levelUp_->OnEventRaised.Add([this](int level) {
            journal_.push_back("event " + std::to_string(level) + " stored Level=" +
                               std::to_string(Prefs::GetInt("Level")) + " XP=" + std::to_string(Prefs::GetInt("XP")));
        });
    }
    // The order matters: prefs first, then the user data read from them, then the component. The
    // event is assigned before the step, so the manager has it from its first frame on.
    ExperienceManager* Start(int level, int exp) {
        Prefs::SetInt("Level", level);
        Prefs::SetInt("XP", exp);
        UserData::Ins()->OnInitData();
        GameObject* go = GameObject::Create("ExperienceManager");
        auto* xp = go->AddComponent<ExperienceManager>();
        xp->OnLevelUpEvent = levelUp_;
        Step();
        return xp;
    }

    GameDataSO* table_ = nullptr;
    IntEventChannelSO* levelUp_ = nullptr;
    std::vector<std::string> journal_;
};

TEST_F(ExperienceManagerTest, StartReadsTheStoredLevelAndItsRequirement) {
    ExperienceManager* xp = Start(2, 7);
    EXPECT_EQ(xp->currentLevel, 2);
    EXPECT_EQ(xp->currentLevelExperience, 7);
    EXPECT_EQ(xp->nextLevelExperience, 20);
    EXPECT_TRUE(journal_.empty());
}

TEST_F(ExperienceManagerTest, EachGainRaisesAtMostOneLevelAndStoresBeforeAnnouncing) {
    ExperienceManager* xp = Start(1, 0);
    // Level 1 asks for 10, so 25 leaves 15 at level 2; the next 5 makes exactly 20, which is
    // enough to reach level 3 with 0 left.
    xp->AddExperience(25);
    EXPECT_EQ(xp->currentLevel, 2);
    EXPECT_EQ(xp->currentLevelExperience, 15);
    EXPECT_EQ(xp->nextLevelExperience, 20);
    xp->AddExperience(5);
    EXPECT_EQ(xp->currentLevel, 3);
    EXPECT_EQ(xp->currentLevelExperience, 0);
    xp->AddExperience(4);
    EXPECT_EQ(Prefs::GetInt("XP"), 4);
    EXPECT_EQ(UserData::Ins()->exp, 4);
    EXPECT_EQ(journal_, (std::vector<std::string>{"event 2 stored Level=2 XP=15", "change 1->2",
                                                  "event 3 stored Level=3 XP=0", "change 2->3"}));
}

TEST_F(ExperienceManagerTest, LeftoverBeyondTheNewRequirementWaitsForTheNextGain) {
    ExperienceManager* xp = Start(1, 0);
    xp->AddExperience(100);
    EXPECT_EQ(xp->currentLevel, 2);
    EXPECT_EQ(xp->currentLevelExperience, 90);
    // A gain of nothing still runs the level check: the 90 held over passes the 20 of level 2 and
    // leaves 70.
    xp->AddExperience(0);
    EXPECT_EQ(xp->currentLevel, 3);
    EXPECT_EQ(xp->currentLevelExperience, 70);
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
}

TEST_F(ExperienceManagerTest, LevelsAboveTheTableUseItsLastRow) {
    ExperienceManager* xp = Start(5, 29);
    EXPECT_EQ(xp->nextLevelExperience, 30);
    EXPECT_EQ(table_->GetDamage(5), 3);
    // Row 3 stands in for level 5, so 29 + 1 meets its 30 and the level still climbs past the
    // table.
    xp->AddExperience(1);
    EXPECT_EQ(xp->currentLevel, 6);
    EXPECT_EQ(xp->currentLevelExperience, 0);
    EXPECT_EQ(xp->nextLevelExperience, 30);
}

TEST_F(ExperienceManagerTest, DebugLevelControlsKeepTheExperienceAndReportFromOneBelow) {
    ExperienceManager* xp = Start(2, 5);
    xp->ForceLevelUp();
    EXPECT_EQ(xp->currentLevel, 3);
    EXPECT_EQ(xp->currentLevelExperience, 5);
    EXPECT_EQ(xp->nextLevelExperience, 30);
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    xp->CheatLevelTo(0);
    EXPECT_EQ(xp->currentLevel, 0);
    EXPECT_EQ(xp->nextLevelExperience, 10) << "a level of 0 reads the first row";
    EXPECT_EQ(Prefs::GetInt("Level"), 0);
    // The start of a reported change is the target minus one, not the level held before: going
    // from 0 to 9 is journaled as 8->9.
    xp->CheatLevelTo(9);
    EXPECT_EQ(xp->nextLevelExperience, 30);
    EXPECT_EQ(Prefs::GetInt("XP"), 5);
    EXPECT_EQ(journal_, (std::vector<std::string>{"event 3 stored Level=3 XP=5", "change 2->3",
                                                  "event 0 stored Level=0 XP=5", "change -1->0",
                                                  "event 9 stored Level=9 XP=5", "change 8->9"}));
}

TEST_F(ExperienceManagerTest, WithoutALevelTableTheRequirementStaysAndAnErrorIsLogged) {
    // The reference is cleared before the manager starts, so its first lookup finds no table and
    // the requirement stays at 0.
    LevelManager::Instant()->gameDataSO.Reset();
    ExperienceManager* xp = Start(1, 0);
    EXPECT_EQ(xp->nextLevelExperience, 0);
    EXPECT_TRUE(log().ContainsSubstring("LevelManager has no gameDataSO"));
}

TEST_F(ExperienceManagerTest, TheManagerIsKeptAcrossLoadsAndASecondOneRemovesItself) {
    ExperienceManager* xp = Start(1, 0);
    EXPECT_EQ(xp->gameObject()->scene()->name(), "DontDestroyOnLoad");
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<ExperienceManager>();
    // The duplicate goes away during this step, and the instance still points to the first one.
    Step();
    EXPECT_EQ(ExperienceManager::TryGetInstance(), xp);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

}  // namespace
