#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/state/GameManager.h"
#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/AggressionBotSitState.h"
#include "gameplay/bots/MoveZone.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "support/EngineFixture.h"

namespace bottest {

// The shipped town on stored progress of level 1, with the cat held still at its start. Hunters are
// spawned from their templates as a spawner spawns them, on the main street far from the cat.
class HuntersTest : public testing_support::EngineTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void PrepareData(const std::filesystem::path& folder) override {
        engine::PrefsStore store(folder);
        store.SetInt("Level", 1);
        store.SetInt("XP", 0);
        PrepareStore(store);
    }
    virtual void PrepareStore(engine::PrefsStore&) {}

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step(3);
        gm_ = GameManager::TryGetInstance();
        levels_ = LevelManager::TryGetInstance();
        ASSERT_TRUE(gm_ && levels_ && levels_->Player());
        ASSERT_TRUE(gm_->IsState(GameState::GamePlay));
        cat_ = levels_->Player();
        // The cat holds still where a test puts it: no input, no gravity.
        cat_->SetEnabled(false);
    }

    // A zone on the main street between z 44 and 54, sitting at its middle.
    MoveZone* StreetZone(engine::Vector3 min = {-3, 0, 44}, engine::Vector3 max = {3, 0, 54},
                         engine::Vector3 sit = {0, 0.1f, 49}) {
        auto v = [](engine::Vector3 p) { return fmt::format("[{}, {}, {}]", p.x, p.y, p.z); };
        const std::string id = "zone" + std::to_string(++zones_);
        engine::GameObject* zone = LoadOne(fmt::format(R"({{ "objects": [
          {{ "name": "MoveZone", "components": [ {{ "type": "MoveZone", "moveZoneMinPoint": "#{0}.min",
              "moveZoneMaxPoint": "#{0}.max", "sitPoint": "#{0}.sit" }} ],
            "children": [ {{ "id": "{0}.min", "name": "Min", "position": {1} }},
                          {{ "id": "{0}.max", "name": "Max", "position": {2} }},
                          {{ "id": "{0}.sit", "name": "SitPoint", "position": {3} }} ] }} ] }})",
                                                       id, v(min), v(max), v(sit)));
        return zone->GetComponent<MoveZone>();
    }

    // As a spawner: created active at the point, its zone given, OnInit, Sit.
    template <class T = AggressionBot>
    T* Spawn(const std::string& member, engine::Vector3 at = {0, 0.1f, 40}, MoveZone* zone = nullptr) {
        auto* tmpl = engine::Resources::Load<engine::GameObject>("Bots/" + member);
        EXPECT_TRUE(tmpl) << member;
        if (!tmpl) return nullptr;
        engine::GameObject* go = engine::GameObject::Instantiate(tmpl, at, engine::Quaternion::identity());
        T* bot = go->GetComponent<T>();
        EXPECT_TRUE(bot) << member;
        if (!bot) return nullptr;
        bot->SetMoveZone(zone ? zone : StreetZone());
        bot->OnInit();
        bot->ChangeState(SharedState<AggressionBotSitState>());
        return bot;
    }

    // Steps frames, running `each` after every one; stops early when `until` holds.
    void StepFor(float seconds, const std::function<void()>& each = {}, const std::function<bool()>& until = {}) {
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            if (each) each();
            if (until && until()) return;
        }
    }
    // Holds the cat `above` units over a point `ahead` in front of the bot: inside its sight, out of reach.
    void HoldCatOver(AggressionBot* bot, float above = 3.f, float ahead = 1.5f) {
        engine::Transform* b = bot->transform();
        PlaceCat(b->position() + b->forward() * ahead + engine::Vector3{0, above, 0});
    }
    void PlaceCat(engine::Vector3 at) { cat_->transform()->SetPosition(at); }

    int Sounds(const std::string& prefix) const {
        int n = 0;
        for (auto& e : engine::AudioSystem::Current().recorder()->Starts())
            if (e.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    static engine::NavMeshAgent* Agent(AggressionBot* bot) { return bot->GetComponent<engine::NavMeshAgent>(); }
    static bool SightOn(AggressionBot* bot) { return bot->botSight && bot->botSight->activeSelf(); }

    GameManager* gm_ = nullptr;
    LevelManager* levels_ = nullptr;
    Player* cat_ = nullptr;
    int zones_ = 0;
};

}  // namespace bottest
