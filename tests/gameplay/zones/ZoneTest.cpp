/*
 * Checks how a zone picks its model and how its full model brings it down, on zones built from
 * templates and driven by the test's own level event. The full model carries the destroyer: one
 * counts item deaths and acts at a later raise, the other acts at a given level. Both save the
 * flag, play a cut scene if they have one, then have the zone swap to its destroyed model. Stored
 * flags outlast a zone, so loops over cases clear the key and remove the old zone before the next
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UITestDriver.h"
#include "gameplay/cutscenes/CutSceneByTimeLine.h"
#include "gameplay/items/Item.h"
#include "gameplay/items/ItemInZone.h"
#include "gameplay/zones/DestroyZoneByLevel.h"
#include "gameplay/zones/DestroyZoneByPercentageOfDestroyedItems.h"
#include "ZoneKit.h"

using namespace engine;

namespace zonetest {
namespace {

constexpr const char* kKey = "Test_Zone_Destroyed";

class ZonesTest : public ZoneTownTest {
protected:
    // A full model of `items` items wrecked by percentage, its cut scene `cutScene` ("" for none).
    Zone* PercentageZone(int items, const std::string& cutScene = "@CutScenes/CutSceneZone2Destroyed") {
        // The fragment starts with a comma because it is appended inside the component's JSON
        // object; with no cut scene the field is left out altogether.
        const std::string scene = cutScene.empty() ? "" : R"(, "destroyCutScene": ")" + cutScene + R"(")";
        ZoneData* data = Models(kKey,
                                R"({ "type": "ItemInZone", "DATA": "@ItemSO", "hasExp": false },
                                   { "type": "DestroyZoneByPercentageOfDestroyedItems", "itemInZone": "#self")" + scene + " }",
                                Items(items));
        // The event is set on the template before the zone is made, since the zone shows a clone
        // of it and the clone has to be listening from the start.
        data->GetZone(ZoneType::ZoneFullItem)->GetComponent<DestroyZoneByPercentageOfDestroyedItems>()->SetUpNewLevel = level_;
        return MakeZone(data, 1);
    }
    // A full model wrecked at `level`, with `cutScene` ("" for none).
    Zone* ByLevelZone(int levelActive, int level, const std::string& cutScene) {
        const std::string scene = cutScene.empty() ? "" : R"(, "destroyCutScene": ")" + cutScene + R"(")";
        ZoneData* data = Models(kKey, R"({ "type": "DestroyZoneByLevel", "level": )" + std::to_string(level) + scene + " }");
        data->GetZone(ZoneType::ZoneFullItem)->GetComponent<DestroyZoneByLevel>()->OnLevelUp = level_;
        return MakeZone(data, levelActive);
    }
    // Skips entries whose item no longer exists, and gives an empty list when there is no model or
    // it has no item component.
    static std::vector<Item*> ItemsOf(Zone* zone) {
        std::vector<Item*> out;
        auto* items = zone->CurrentZone() ? zone->CurrentZone()->GetComponent<ItemInZone>() : nullptr;
        if (!items) return out;
        for (auto& r : items->ItemList) {
            if (Item* i = r.Get()) out.push_back(i);
        }
        return out;
    }
    static bool Flagged() { return Prefs::HasKey(kKey); }
    // Looks through the recorded state changes rather than the current state, so a cut scene that
    // has already ended still counts.
    bool EnteredCutScene() const {
        for (GameState s : states_)
            if (s == GameState::CutScene) return true;
        return false;
    }
};

struct PercentageCase {
    int items;
    int fallsAt;     // the death that saves the flag; 0: never
    int countAfter;  // conditionItem after that death (or after every death)
};

// The threshold is items * 80 / 100, rounded down, and each death lowers it by one; the flag is
// saved once it reaches 0 or less. Nine items give 7 and fall at the seventh death. One item gives
// 0, so its death takes the count to -1 and still saves the flag. With no items the count is 0
// from the start, but no death comes to check it, so nothing falls.
TEST_F(ZonesTest, EightyPercentOfTheItemsInWholeNumbersSaveTheFlagAndTheCutSceneWaitsForTheSetUp) {
    const PercentageCase cases[] = {{1, 1, -1}, {9, 7, 0}, {10, 8, 0}, {0, 0, 0}};
    for (const PercentageCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items");
        // A flag left by the previous case would make the next zone start destroyed.
        Prefs::DeleteKey(kKey);
        log().Clear();
        states_.clear();
        Zone* zone = PercentageZone(c.items);
        ASSERT_EQ(Model(zone), "Full(Clone)");
        auto* destroy = zone->CurrentZone()->GetComponent<DestroyZoneByPercentageOfDestroyedItems>();
        EXPECT_EQ(destroy->conditionItem, c.items * 80 / 100);
        std::vector<Item*> items = ItemsOf(zone);
        ASSERT_EQ(static_cast<int>(items.size()), c.items);
        for (int i = 0; i < c.items; ++i) {
            items[static_cast<size_t>(i)]->OnDie(false);
            EXPECT_EQ(Flagged(), c.fallsAt > 0 && i + 1 >= c.fallsAt) << "after death " << i + 1;
            if (i + 1 == c.fallsAt) {
                EXPECT_EQ(destroy->conditionItem, c.countAfter);
            }
        }
        EXPECT_EQ(log().Count("Zone Destroyed"), c.fallsAt > 0 ? 1 : 0) << "once, however many break after it";
        Step();
        EXPECT_FALSE(EnteredCutScene()) << "the cut scene waits for the next set-up";
        EXPECT_EQ(Model(zone), "Full(Clone)");

        // Any raise serves as the set-up here; 7 is not the zone's active level 1, so the full
        // model is not rebuilt.
        level_->RaiseEvent(7);
        EXPECT_EQ(EnteredCutScene(), c.fallsAt > 0);
        if (c.fallsAt > 0) {
            auto* scene = dynamic_cast<CutSceneByTimeLine*>(destroy->currentCutScene());
            ASSERT_TRUE(scene);
            // Skipping runs the scene's end work inside the call, so the model and state are
            // checked without a step.
            scene->SkipBtn();
            EXPECT_EQ(Model(zone), "Destroyed(Clone)");
            EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
        }
        Step(3);
        // The old zone must go before the next case, or it would hear that case's raises on the
        // shared event.
        Object::Destroy(zone->gameObject());
        Step();
    }
}

struct StartCase {
    const char* name;
    bool flagged;
    int level;
    const char* model;
    int destroyedRaised;
};

// With active level 3, a saved flag wins even at level 5; otherwise level 2 gives the empty model,
// and 3 or above the full one. A later raise of exactly 3 builds a full model even over a
// destroyed one.
TEST_F(ZonesTest, TheStartModelFollowsTheFlagThenTheLevelAndTheActiveLevelRebuildsTheFullModel) {
    const StartCase cases[] = {
        {"flag saved, level above", true, 5, "Destroyed(Clone)", 1},
        {"level below", false, 2, "Empty(Clone)", 0},
        {"level equal", false, 3, "Full(Clone)", 0},
        {"level above", false, 4, "Full(Clone)", 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteKey(kKey);
        if (c.flagged) Prefs::SetInt(kKey, 1);
        SetLevel(c.level);
        zoneDestroyedRaised_ = 0;
        Zone* zone = MakeZone(Models(kKey), 3);
        EXPECT_EQ(Model(zone), c.model);
        EXPECT_EQ(zoneDestroyedRaised_, c.destroyedRaised);

        // Holds the old model without keeping it alive, so it can show both that the model was
        // replaced and that it is gone a step later.
        Ref<GameObject> before(zone->CurrentZone());
        level_->RaiseEvent(4);  // not its level
        EXPECT_EQ(zone->CurrentZone(), before.Get());
        level_->RaiseEvent(3);
        EXPECT_EQ(Model(zone), "Full(Clone)") << "made at its level whatever it showed";
        EXPECT_NE(zone->CurrentZone(), before.Get()) << "made again, also when it was full";
        Step();
        EXPECT_FALSE(before) << "the previous model is gone";
        Object::Destroy(zone->gameObject());
        Step();
    }
}

TEST_F(ZonesTest, AByLevelDestructionPlaysItsCutSceneAndDestroysTheZoneAtItsEnd) {
    Zone* zone = ByLevelZone(1, 4, "@CutScenes/CutSceneZone3Destroyed");
    ASSERT_EQ(Model(zone), "Full(Clone)");
    auto* destroy = zone->CurrentZone()->GetComponent<DestroyZoneByLevel>();
    // Both watched values start at the failing answer, so a listener that is not called fails the
    // test too.
    bool flagAtCutScene = false;
    gm_->OnGameStateChanged.Add([&](GameState s) {
        if (s == GameState::CutScene) flagAtCutScene = Flagged();
    });
    bool displayAtDestruction = true;
    zone->OnZoneDestroyed.AddListener([&] { displayAtDestruction = DisplayOpen(); });
    MoveCatAway();

    level_->RaiseEvent(4);
    EXPECT_TRUE(flagAtCutScene) << "the flag is saved first";
    EXPECT_TRUE(gm_->IsState(GameState::CutScene));
    EXPECT_FALSE(DisplayOpen());
    EXPECT_EQ(FreeLookPriority(), CameraSingleton::kFreeLookOffPriority);
    ASSERT_TRUE(destroy->currentCutScene());
    StepSeconds(1.f);
    EXPECT_TRUE(gm_->IsState(GameState::CutScene)) << "while it plays";
    EXPECT_EQ(Model(zone), "Full(Clone)");

    // With the second already played this makes 5 s, enough to pass the end of the timeline.
    StepSeconds(4.f);  // its timeline is 4.5 s long
    EXPECT_EQ(Model(zone), "Destroyed(Clone)");
    EXPECT_EQ(zoneDestroyedRaised_, 1);
    EXPECT_FALSE(displayAtDestruction) << "the zone is destroyed before the display returns";
    EXPECT_TRUE(DisplayOpen());
    EXPECT_EQ(FreeLookPriority(), CameraSingleton::kFreeLookLivePriority);
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    EXPECT_TRUE(CatAtCheckpoint()) << CatAt().x << "," << CatAt().z;
    EXPECT_FALSE(FindObjectOfType<CutScene>()) << "the cut scene is destroyed";
}

// The destruction finishes within the raise, so flag and model are checked before any step. Having
// no cut scene is a normal case for this destroyer and logs no error, unlike the percentage one.
TEST_F(ZonesTest, AByLevelDestructionWithoutACutSceneIsAtOnce) {
    Zone* zone = ByLevelZone(1, 4, "");
    MoveCatAway();
    level_->RaiseEvent(4);
    EXPECT_TRUE(Flagged());
    EXPECT_EQ(Model(zone), "Destroyed(Clone)");
    EXPECT_FALSE(EnteredCutScene());
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
    StepSeconds(0.5f);
    EXPECT_TRUE(CatAtCheckpoint());
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
}

TEST_F(ZonesTest, AHostWithoutATemplateLogsItAndDestroysTheZoneWithoutTouchingStateCameraOrDisplay) {
    Zone* zone = PercentageZone(1, "");
    // A single item has a threshold of 0, so this one death is enough to save the flag.
    ItemsOf(zone)[0]->OnDie(false);
    ASSERT_TRUE(Flagged());
    MoveCatAway();
    level_->RaiseEvent(2);
    EXPECT_TRUE(log().Contains("DestroyZone 'Full(Clone)' (destroyCutScene): no cut scene template; its end work runs at once"));
    EXPECT_EQ(Model(zone), "Destroyed(Clone)");
    EXPECT_FALSE(EnteredCutScene());
    EXPECT_TRUE(DisplayOpen());
    EXPECT_EQ(FreeLookPriority(), CameraSingleton::kFreeLookLivePriority);
    StepSeconds(0.5f);
    EXPECT_TRUE(CatAtCheckpoint());
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    // A second raise must find nothing left to do: the error count stays at the one logged by the
    // first.
    level_->RaiseEvent(3);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 1) << "the set-up runs it once";
}

// One raise of 3 both builds the full model and is the level that model falls at. The new
// destroyer must not act on the raise that created it, neither at once nor a step later.
TEST_F(ZonesTest, AZoneWhoseActiveLevelIsItsDestructionLevelSurvivesTheRaiseThatMadeItsFullModel) {
    SetLevel(2);
    Zone* zone = ByLevelZone(3, 3, "");
    ASSERT_EQ(Model(zone), "Empty(Clone)");
    level_->RaiseEvent(3);
    EXPECT_EQ(Model(zone), "Full(Clone)");
    EXPECT_FALSE(Flagged());
    EXPECT_EQ(zoneDestroyedRaised_, 0);
    Step();
    EXPECT_EQ(Model(zone), "Full(Clone)");
}

}  // namespace
}  // namespace zonetest
