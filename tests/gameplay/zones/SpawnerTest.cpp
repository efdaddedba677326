/*
 * Tests the two spawners that bring bots into a zone, one driven by level events and one by a
 * trigger volume, with and without a cut scene before the bots appear. Helpers build a spawner
 * object inactive, fill in its rows and channels, then activate it and step, because the start
 * reads those settings. When a scene is played, the bots appear after it has ended and the game is
 * back in GamePlay. A stored key per row or zone stops a scene from playing twice, and states_
 * staying empty is the sign that none played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "gameplay/bots/AggressionBotSitState.h"
#include "gameplay/bots/ClownBot.h"
#include "gameplay/bots/ILevelControlled.h"
#include "gameplay/cutscenes/CutSceneByTimeLine.h"
#include "gameplay/cutscenes/CutSceneTrigger.h"
#include "gameplay/zones/ControlBotByLevel.h"
#include "gameplay/zones/ControlBotByZone.h"
#include "ZoneKit.h"

using namespace engine;

namespace zonetest {
namespace {

// A short form of a spawner row, from which LevelSpawner builds the real settings.
struct Row {
    const char* key;
    const char* bot;       // template under Bots/
    const char* cutScene;  // template under CutScenes/, "" for none
    int levelStart;
    int levelEnd;
    int points;  // spawn points, one bot each
};

class SpawnersTest : public ZoneTownTest {
protected:
    // Gives the component on the template itself, not on a copy, or null when no such template
    // loads.
    static AggressionBot* Bot(const std::string& name) {
        auto* go = Resources::Load<GameObject>("Bots/" + name);
        return go ? go->GetComponent<AggressionBot>() : nullptr;
    }
    static CutScene* Scene(const std::string& name) {
        // An empty name gives no template, which is how a row asks for bots without a cut scene.
        if (name.empty()) return nullptr;
        auto* go = Resources::Load<GameObject>("CutScenes/" + name);
        return go ? go->GetComponent<CutScene>() : nullptr;
    }
    // The spawner's object holds its spawn points along the main street and one move zone.
    GameObject* SpawnerObject(const std::string& name, const std::string& component) {
        return LoadOne(fmt::format(R"({{ "objects": [ {{ "name": "{}", "active": false,
            "components": [ {{ "type": "{}" }} ],
            "children": [
              {{ "id": "p0", "name": "P0", "position": [-2, 0.1, 44] }}, {{ "id": "p1", "name": "P1", "position": [0, 0.1, 46] }},
              {{ "id": "p2", "name": "P2", "position": [2, 0.1, 48] }}, {{ "id": "p3", "name": "P3", "position": [-2, 0.1, 50] }},
              {{ "id": "p4", "name": "P4", "position": [2, 0.1, 52] }}, {{ "id": "p5", "name": "P5", "position": [0, 0.1, 54] }},
              {{ "id": "zone", "name": "MoveZone", "components": [ {{ "type": "MoveZone", "moveZoneMinPoint": "#zone.min",
                  "moveZoneMaxPoint": "#zone.max", "sitPoint": "#zone.sit" }} ],
                "children": [ {{ "id": "zone.min", "name": "Min", "position": [-3, 0, 44] }},
                              {{ "id": "zone.max", "name": "Max", "position": [3, 0, 56] }},
                              {{ "id": "zone.sit", "name": "SitPoint", "position": [0, 0.1, 50] }} ] }} ] }} ] }})",
                                   name, component));
    }
    // Works by child order: P0 to P5 are written before the move zone, so indices 0 to 5 are spawn
    // points. A child inserted before them would shift every point.
    static Transform* Point(GameObject* spawner, size_t i) { return spawner->transform()->GetChild(i); }
    static MoveZone* ZoneOf(GameObject* spawner) { return spawner->transform()->Find("MoveZone")->gameObject()->GetComponent<MoveZone>(); }

    ControlBotByLevel* LevelSpawner(const std::vector<Row>& rows) {
        GameObject* go = SpawnerObject("LevelSpawner", "ControlBotByLevel");
        auto* spawner = go->GetComponent<ControlBotByLevel>();
        // Channels and rows are set while the object is still inactive; after activation the start
        // would already have passed without them.
        spawner->SetupBotEvent = setUp_;
        spawner->OnLevelUp = level_;
        // One counter runs over all rows, so no two rows share a point. Rows of 2, 2, 1 and 1 bots
        // use points 0 to 5, which is all there are.
        size_t point = 0;
        for (const Row& r : rows) {
            ControlBotByLevel::ZoneBotSettings s;
            s.botName = r.key;
            s.zoneBot = Bot(r.bot);
            for (int i = 0; i < r.points; ++i) s.spawnPoint.emplace_back(Point(go, point++));
            s.botMoveZone = ZoneOf(go);
            s.cutScenePref = Scene(r.cutScene);
            s.cutSceneParent = go->transform();
            s.levelStart = r.levelStart;
            s.levelEnd = r.levelEnd;
            spawner->zoneBotSettings.push_back(s);
        }
        go->SetActive(true);
        Step();
        return spawner;
    }
    // One row with one clown at the first point. The name matters, since the key of the zone's cut
    // scene is built from it.
    ControlBotByZone* ZoneSpawner(const std::string& name) {
        GameObject* go = SpawnerObject(name, "ControlBotByZone");
        auto* spawner = go->GetComponent<ControlBotByZone>();
        spawner->cutScenePref = Scene("CutSceneClown");
        spawner->cutSceneParent = go->transform();
        ControlBotByZone::ZoneBotSettings s;
        s.zoneBot = Bot("ClownBot");
        s.spawnPoint = Point(go, 0);
        s.botMoveZone = ZoneOf(go);
        spawner->zoneBotSettings.push_back(s);
        go->SetActive(true);
        Step();
        return spawner;
    }
    // Leaves out empty references and bots already marked for destruction, which stay in memory
    // until the frame ends. The order of the list is kept.
    static std::vector<AggressionBot*> Alive(const std::vector<Ref<AggressionBot>>& list) {
        std::vector<AggressionBot*> out;
        for (auto& b : list)
            if (AggressionBot* bot = b.Get(); bot && !bot->gameObject()->IsPendingDestroy()) out.push_back(bot);
        return out;
    }
    // Ends the scene as the skip button would, then steps once so that its end work is carried
    // out. Being void, it can use ASSERT, which leaves this helper but not the calling test.
    void SkipScene(CutScene* scene) {
        ASSERT_TRUE(scene);
        scene->SkipBtn();
        Step();
    }

    void SetUp() override {
        ZoneTownTest::SetUp();
        setUp_ = DataAsset::CreateInstance<IntEventChannelSO>();
    }

    IntEventChannelSO* setUp_ = nullptr;  // the rows' start event
};

TEST_F(SpawnersTest, AtTheStartTheRowsHoldingTheLevelMakeTheirBotsWithoutCutScenes) {
    struct Case {
        int level;
        size_t bots;
    };
    // A row from 2 to 4 holds levels 2 and 3: the start level is included and the end level is
    // not, so level 4 makes no bots.
    for (Case c : {Case{1, 0}, Case{2, 2}, Case{3, 2}, Case{4, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetLevel(c.level);
        // Cleared before the spawner is built, so that it shows just the state changes this start
        // causes.
        states_.clear();
        ControlBotByLevel* spawner = LevelSpawner({{"Row_Dog", "GuardDogBot", "CutSceneGuardDogAppear", 2, 4, 2}});
        EXPECT_TRUE(states_.empty()) << "no cut scene";
        // Bots made at the start store no key; the key belongs to the cut scene.
        EXPECT_FALSE(Prefs::HasKey("Row_Dog"));
        std::vector<AggressionBot*> bots = Alive(spawner->activeBots);
        ASSERT_EQ(bots.size(), c.bots);
        for (size_t i = 0; i < bots.size(); ++i) {
            AggressionBot* bot = bots[i];
            EXPECT_EQ(bot->transform()->parent(), spawner->transform());
            const Vector3 at = Point(spawner->gameObject(), i)->position();
            // A tolerance and not equality, because a bot has already lived through a step and may
            // have settled a little.
            EXPECT_NEAR(bot->transform()->position().x, at.x, 0.3f);
            EXPECT_NEAR(bot->transform()->position().z, at.z, 0.3f);
            EXPECT_EQ(bot->MoveZone(), ZoneOf(spawner->gameObject()));
            EXPECT_TRUE(bot->IsState(SharedState<AggressionBotSitState>()));
            EXPECT_TRUE(bot->gameObject()->activeInHierarchy());
            auto* controlled = dynamic_cast<ILevelControlled*>(bot);
            ASSERT_TRUE(controlled);
            // The end level is handed from the row to the bot, which is how the bot can later be
            // removed at the right level.
            EXPECT_EQ(controlled->GetLevelEnd(), 4);
        }
        // Destroyed with its children, so that no bot or listener is left for the next level.
        Object::Destroy(spawner->gameObject());
        Step();
    }
}

TEST_F(SpawnersTest, OneSetUpPlaysOnlyTheFirstRowStartingThereWhoseKeyIsMissingAndItsBotsComeAtTheEnd) {
    // Level 1 lies below both rows, so they begin without bots and wait for the set-up event.
    SetLevel(1);
    ControlBotByLevel* spawner = LevelSpawner({{"Row_A", "GuardDogBot", "CutSceneGuardDogAppear", 2, 9, 1},
                                              {"Row_B", "LandladyBot", "CutSceneLandlayAppear", 2, 9, 1}});
    // Both rows start at level 2, but a single event plays one scene, so the second row has to
    // wait for another event.
    setUp_->RaiseEvent(2);
    EXPECT_TRUE(gm_->IsState(GameState::CutScene));
    EXPECT_FALSE(DisplayOpen());
    EXPECT_EQ(FreeLookPriority(), CameraSingleton::kFreeLookOffPriority);
    EXPECT_TRUE(Prefs::HasKey("Row_A")) << "stored when its scene starts";
    EXPECT_FALSE(Prefs::HasKey("Row_B"));
    ASSERT_TRUE(spawner->currentCutScene());
    EXPECT_EQ(spawner->currentCutScene()->gameObject()->name(), "CutSceneGuardDogAppear(Clone)");
    EXPECT_TRUE(spawner->activeBots.empty()) << "the bots wait for the scene's end";

    // 99 cannot be a real count here, so reading 0 afterwards proves that the listener ran and
    // found no bots yet.
    size_t botsAtGamePlay = 99;
    gm_->OnGameStateChanged.Add([&](GameState s) {
        if (s == GameState::GamePlay) botsAtGamePlay = spawner->activeBots.size();
    });
    SkipScene(spawner->currentCutScene());
    EXPECT_EQ(botsAtGamePlay, 0u) << "the bots come after GamePlay";
    ASSERT_EQ(Alive(spawner->activeBots).size(), 1u);
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    EXPECT_TRUE(DisplayOpen());
    EXPECT_EQ(FreeLookPriority(), CameraSingleton::kFreeLookLivePriority);
    // The scene object is gone after its end, not merely hidden.
    EXPECT_FALSE(FindObjectOfType<CutScene>());

    // The same event again: Row_A is passed over because its key is now stored, so the search
    // reaches Row_B.
    setUp_->RaiseEvent(2);  // the second row's turn
    ASSERT_TRUE(spawner->currentCutScene());
    EXPECT_EQ(spawner->currentCutScene()->gameObject()->name(), "CutSceneLandlayAppear(Clone)");
    SkipScene(spawner->currentCutScene());
    EXPECT_EQ(Alive(spawner->activeBots).size(), 2u);

    states_.clear();
    setUp_->RaiseEvent(2);  // both keys stored: nothing, and no bots
    EXPECT_TRUE(states_.empty());
    EXPECT_EQ(Alive(spawner->activeBots).size(), 2u);
}

TEST_F(SpawnersTest, RowsEndingTogetherLoseAllTheirBotsAndABotThatIsNotLevelControlledStays) {
    SetLevel(1);
    // All four rows hold level 1, so 2 + 2 + 1 + 1 = 6 bots stand from the start, listed in row
    // order.
    ControlBotByLevel* spawner = LevelSpawner({{"Row_A", "GuardDogBot", "", 1, 5, 2},
                                              {"Row_B", "LandladyBot", "", 1, 5, 2},
                                              {"Row_C", "ClownBot", "", 1, 5, 1},
                                              {"Row_D", "GuardDogBot", "", 1, 7, 1}});
    ASSERT_EQ(Alive(spawner->activeBots).size(), 6u);
    level_->RaiseEvent(4);
    EXPECT_EQ(Alive(spawner->activeBots).size(), 6u);
    // Rows A and B end here, and their four bots are neighbours in the list. Removing entries
    // while walking forward by index would skip every second one, which this case would catch.
    // Row_C's clown also has an end of 5 but takes no level, so it stays.
    level_->RaiseEvent(5);
    std::vector<AggressionBot*> left = Alive(spawner->activeBots);
    ASSERT_EQ(left.size(), 2u) << "four neighbouring bots removed";
    EXPECT_EQ(spawner->activeBots.size(), 2u) << "and taken out of the list";
    // The survivors keep their order: the clown of Row_C first, then the dog of Row_D with its end
    // at 7.
    EXPECT_TRUE(dynamic_cast<ClownBot*>(left[0]));
    EXPECT_EQ(dynamic_cast<ILevelControlled*>(left[1])->GetLevelEnd(), 7);
    Step();
    // Searches the whole scene after a step, so that bots dropped from the list but never
    // destroyed would be found.
    EXPECT_EQ(FindObjectsOfType<AggressionBot>().size(), 2u) << "destroyed, not kept";
}

TEST_F(SpawnersTest, AHostWithoutATemplateLogsItAndMakesTheBotsAtOnce) {
    SetLevel(1);
    ControlBotByLevel* spawner = LevelSpawner({{"Row_A", "GuardDogBot", "", 2, 9, 1}});
    // No template means no wait: the bots stand as soon as the event returns, and display and
    // camera keep their normal state.
    setUp_->RaiseEvent(2);
    EXPECT_TRUE(log().Contains("ControlBotByLevel 'LevelSpawner' row Row_A (cutScenePref): no cut scene template; its end work runs at once"));
    EXPECT_TRUE(states_.empty()) << "never in CutScene";
    EXPECT_TRUE(DisplayOpen());
    EXPECT_EQ(FreeLookPriority(), CameraSingleton::kFreeLookLivePriority);
    EXPECT_EQ(Alive(spawner->activeBots).size(), 1u);
    // The key is stored even without a scene, so the next event does not make the row's bots
    // again.
    EXPECT_TRUE(Prefs::HasKey("Row_A"));

    ControlBotByZone* zone = ZoneSpawner("Circus");
    // The helper has set a template, so it is taken away before InitCutScene is called directly,
    // without a trigger volume.
    zone->cutScenePref = nullptr;
    zone->InitCutScene();
    EXPECT_TRUE(log().Contains("ControlBotByZone 'Circus' (cutScenePref): no cut scene template; its end work runs at once"));
    EXPECT_TRUE(states_.empty());
    EXPECT_EQ(Alive(zone->activeBots).size(), 1u);
    EXPECT_TRUE(Prefs::HasKey("Done_CutScene_Circus"));
}

TEST_F(SpawnersTest, TheZoneSpawnersTriggerPlaysItsSceneOnceFromItsLevelAndLaterStartsMakeTheBotsAtOnce) {
    SetLevel(1);
    ControlBotByZone* spawner = ZoneSpawner("Circus");
    EXPECT_TRUE(spawner->activeBots.empty());
    // Sunk into the ground and the cross street, static scenery it must never meet.
    GameObject* volume = LoadOne(R"({ "objects": [ { "name": "Trigger", "layer": "Trigger", "position": [0, 0.5, 30], "active": false,
        "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4] }, { "type": "CutSceneTrigger", "level": 2 } ] } ] })");
    // The volume is still inactive here, so it knows its spawner before it can meet anything.
    volume->GetComponent<CutSceneTrigger>()->controlBotByZone = spawner;
    // Raised to the trigger's level for this part, so that touching scenery would really start the
    // scene if the trigger accepted it. At level 1 the check would prove nothing.
    SetLevel(2);
    volume->SetActive(true);
    Step(3);
    EXPECT_TRUE(states_.empty()) << "the volume meets no scenery";
    EXPECT_FALSE(Prefs::HasKey("Done_CutScene_Circus"));
    SetLevel(1);

    // The volume reaches from z = 28 to 32, so z = 30 is inside and z = 20 well outside. Three
    // frames on each side let physics notice both the entry and the exit, which makes the next
    // call a new entry.
    auto enter = [&] {
        levels_->Player()->transform()->SetPosition({0, 0.1f, 30});
        Step(3);
        levels_->Player()->transform()->SetPosition({0, 0.1f, 20});
        Step(3);
    };
    // Too low a level stores no key, so the same trigger can still play its scene later.
    enter();
    EXPECT_TRUE(states_.empty()) << "below its level";
    EXPECT_FALSE(Prefs::HasKey("Done_CutScene_Circus"));

    SetLevel(2);
    enter();
    EXPECT_TRUE(Prefs::HasKey("Done_CutScene_Circus"));
    EXPECT_TRUE(gm_->IsState(GameState::CutScene));
    ASSERT_TRUE(spawner->currentCutScene());
    EXPECT_EQ(spawner->currentCutScene()->gameObject()->name(), "CutSceneClown(Clone)");
    SkipScene(spawner->currentCutScene());
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    ASSERT_EQ(Alive(spawner->activeBots).size(), 1u);
    // newBot points to the bot made last, here the one in the list.
    EXPECT_EQ(spawner->newBot.Get(), Alive(spawner->activeBots)[0]);
    EXPECT_TRUE(spawner->newBot->IsState(SharedState<AggressionBotSitState>()));

    states_.clear();
    // The stored key, not the trigger's level, now holds the scene back.
    enter();
    EXPECT_TRUE(states_.empty()) << "a second entry: nothing";
    EXPECT_EQ(Alive(spawner->activeBots).size(), 1u);

    // A second spawner of the same name stands for a later run: it finds the key and makes its bot
    // at the start, without a scene.
    ControlBotByZone* next = ZoneSpawner("Circus");  // the next start
    EXPECT_EQ(Alive(next->activeBots).size(), 1u);
    EXPECT_TRUE(states_.empty());
    // Clears the list at once; the first spawner is named, so the second one's bot is not part of
    // this check.
    spawner->DestroyAllBot();
    EXPECT_TRUE(spawner->activeBots.empty());
}

}  // namespace
}  // namespace zonetest
