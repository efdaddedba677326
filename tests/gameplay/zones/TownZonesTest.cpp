/*
 * Plays the loaded town through one zone's whole fall: item deaths store a flag, a level-up
 * claimed in the popup starts the cut scene, its end swaps the model, and a second scene load
 * reads the flag back. The steps lean on each other, since the cut scene needs the flag and the
 * last check needs what the first load stored. Models are compared by the name of the zone's
 * current clone, with "none" standing for a missing zone or model.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/cutscenes/CutScene.h"
#include "gameplay/items/Item.h"
#include "gameplay/items/ItemInZone.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/zones/Zone.h"
#include "screens/display/GamePlayUI.h"
#include "screens/level/LevelUpPopup.h"
#include "support/EngineFixture.h"
#include "support/TownFixture.h"

using namespace engine;

namespace {

// The shipped town at stored level 2, the guard dog's introduction seen.
class TownZonesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::SeedInts(dataDir(), {{"Level", 2}, {"XP", 0}, {"Bot_GuardDog", 1}});
        testing_support::UseQuietRemote(eng());
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
    }
    static std::string Model(const std::string& zone) {
        Zone* z = testing_support::FindNamed<Zone>(zone);
        return z && z->CurrentZone() ? z->CurrentZone()->name() : "none";
    }
};

TEST_F(TownZonesTest, EightBrokenItemsWreckTheLevelTwoZoneAtTheNextLevelUpAndItStaysWrecked) {
    EXPECT_EQ(Model("Zone_2"), "Zone2_Full(Clone)");
    EXPECT_EQ(Model("Zone_3"), "Zone3_Empty(Clone)");
    // The item list belongs to the current model, not to the zone, so this pointer is good only
    // while the full model stands.
    ItemInZone* items = testing_support::FindNamed<Zone>("Zone_2")->CurrentZone()->GetComponent<ItemInZone>();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->GetSumItem(), 10);
    // Ten items at 80 percent in whole numbers give 10 * 80 / 100 = 8. The key is checked before
    // each death, so it must still be absent after seven and may appear only with the eighth.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(Prefs::HasKey("Zone_2_Destroyed")) << "before item " << i + 1;
        items->ItemList[static_cast<size_t>(i)]->OnDie(false);
    }
    EXPECT_TRUE(log().Contains("Zone Destroyed"));
    EXPECT_EQ(Prefs::GetInt("Zone_2_Destroyed", 0), 1);
    EXPECT_EQ(UserData::Ins()->exp, 0) << "the zone's items give no experience";
    Step();
    GameManager* gm = GameManager::TryGetInstance();
    EXPECT_TRUE(gm->IsState(GameState::GamePlay));
    EXPECT_EQ(Model("Zone_2"), "Zone2_Full(Clone)") << "the wreck waits for the next level-up";

    LevelManager* levels = LevelManager::TryGetInstance();
    // The cat is switched off and put far from the checkpoint at (0, -2), so the position check
    // after the cut scene can pass only if something moved it back.
    levels->Player()->SetEnabled(false);
    levels->Player()->transform()->SetPosition({-20, 0.1f, 8});
    ExperienceManager::Instant()->AddExperience(20);
    StepSeconds(1.f);
    LevelUpPopup* popup = UIManager::Instant()->GetUI<LevelUpPopup>();
    ASSERT_TRUE(popup && popup->claimBtn);
    UITestDriver(eng()).Click(popup->claimBtn->gameObject());
    StepSeconds(3.6f);  // the popup's close and the visual level-up
    ASSERT_TRUE(gm->IsState(GameState::CutScene));
    std::vector<CutScene*> scenes = FindObjectsOfType<CutScene>();
    ASSERT_EQ(scenes.size(), 1u) << "one cut scene on this set-up";
    EXPECT_EQ(scenes[0]->gameObject()->name(), "CutSceneZone2Destroyed(Clone)");
    EXPECT_EQ(Model("Zone_3"), "Zone3_Full(Clone)");

    StepSeconds(5.f);
    EXPECT_EQ(Model("Zone_2"), "Zone2_Destroyed(Clone)");
    EXPECT_TRUE(gm->IsState(GameState::GamePlay));
    const Vector3 cat = levels->Player()->transform()->position();
    EXPECT_NEAR(cat.x, 0.f, 0.3f) << "back at its checkpoint";
    EXPECT_NEAR(cat.z, -2.f, 0.3f) << "back at its checkpoint";
    GamePlayUI* display = UIManager::Instant()->GetUI<GamePlayUI>();
    EXPECT_TRUE(display && display->gameObject()->activeSelf());

    // Loading again builds new zones, so the wrecked model now has to come from the stored flag.
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));  // the next start
    Step(3);
    EXPECT_EQ(Model("Zone_2"), "Zone2_Destroyed(Clone)");
}

}  // namespace
