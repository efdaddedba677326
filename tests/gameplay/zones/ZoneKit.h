#pragma once
// The shipped town at stored level 1 with the cat held still, and zones, object groups and
// spawners built for a test: each made inactive from JSON, wired in code to the test's own level
// event, then switched on, so the town's own content never hears the test's events.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/camera/CameraSingleton.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/zones/Zone.h"
#include "gameplay/zones/ZoneData.h"
#include "screens/display/GamePlayUI.h"
#include "support/EngineFixture.h"
#include "support/TownFixture.h"

namespace zonetest {

class ZoneTownTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::SeedInts(dataDir(), {{"Level", 1}, {"XP", 0}});
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step(3);
        gm_ = GameManager::TryGetInstance();
        levels_ = LevelManager::TryGetInstance();
        cameras_ = CameraSingleton::TryGetInstance();
        ASSERT_TRUE(gm_ && levels_ && levels_->Player() && cameras_ && cameras_->freeLookRig);
        ASSERT_TRUE(gm_->IsState(GameState::GamePlay));
        levels_->Player()->SetEnabled(false);
        level_ = engine::DataAsset::CreateInstance<engine::IntEventChannelSO>();
        gm_->OnGameStateChanged.Add([this](GameState s) { states_.push_back(s); });
    }

    void SetLevel(int level) { UserData::Ins()->level = level; }

    // A model template: `components` and `children` are JSON
    // array bodies.
    // `#self` in them names the template itself.
    engine::GameObject* Template(const std::string& name, const std::string& components = "",
                                 const std::string& children = "") {
        // Made under an inactive holder, so the template itself is never created as an object.
        engine::GameObject* holder = LoadOne(fmt::format(R"({{ "objects": [ {{ "name": "Templates", "active": false,
            "children": [ {{ "id": "self", "name": "{}", "layer": "Zone", "components": [ {} ], "children": [ {} ] }} ] }} ] }})",
                                                         name, components, children));
        return holder->transform()->GetChild(0)->gameObject();
    }
    // `count` items of the shipped table's level 1, none giving experience.
    static std::string Items(int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += fmt::format(R"({}{{ "name": "Box_{}", "layer": "Item", "position": [{}, 0.5, 30],
                "components": [ {{ "type": "BoxCollider", "size": [0.5, 0.5, 0.5] }},
                                {{ "type": "Item", "level": 1, "itemTier": "Type_1" }} ] }})",
                               i ? ", " : "", i, i);
        return out;
    }
    ZoneData* Data(const std::string& key, engine::GameObject* empty, engine::GameObject* full,
                   engine::GameObject* destroyed) {
        auto* data = engine::DataAsset::CreateInstance<ZoneData>();
        data->zoneName = key;
        data->zones = {empty, full, destroyed};
        return data;
    }
    // The three models, the full one with `fullComponents` and `fullChildren`.
    ZoneData* Models(const std::string& key, const std::string& fullComponents = "", const std::string& fullChildren = "") {
        return Data(key, Template("Empty"), Template("Full", fullComponents, fullChildren), Template("Destroyed"));
    }
    // A zone made inactive, wired to the test's level event, then switched on and started.
    Zone* MakeZone(ZoneData* data, int levelActive) {
        engine::GameObject* go = LoadOne(R"({ "objects": [ { "name": "TestZone", "active": false,
            "components": [ { "type": "Zone" } ] } ] })");
        Zone* zone = go->GetComponent<Zone>();
        zone->zoneData = data;
        zone->levelActive = levelActive;
        zone->OnLevelUp = level_;
        zone->OnZoneDestroyed.AddListener([this] { ++zoneDestroyedRaised_; });
        go->SetActive(true);
        Step();
        return zone;
    }
    std::string Model(Zone* zone) const { return zone->CurrentZone() ? zone->CurrentZone()->name() : "none"; }

    bool DisplayOpen() const {
        GamePlayUI* display = UIManager::Instant()->GetUI<GamePlayUI>();
        return display && display->gameObject()->activeSelf();
    }
    int FreeLookPriority() const { return cameras_->freeLookRig->priority(); }
    engine::Vector3 CatAt() const { return levels_->Player()->transform()->position(); }
    void MoveCatAway() { levels_->Player()->transform()->SetPosition({10, 0.1f, 30}); }
    bool CatAtCheckpoint() const {
        const engine::Vector3 at = CatAt();
        return std::abs(at.x) < 0.3f && std::abs(at.z + 2.f) < 0.3f;  // the start checkpoint (0, 0.1, -2)
    }

    GameManager* gm_ = nullptr;
    LevelManager* levels_ = nullptr;
    CameraSingleton* cameras_ = nullptr;
    engine::IntEventChannelSO* level_ = nullptr;
    std::vector<GameState> states_;
    int zoneDestroyedRaised_ = 0;
};

}  // namespace zonetest
