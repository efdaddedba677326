/*
 * Keeps one navigation area alive to match the player's level. Event channels drive it: the init
 * and level events look up a row, NewNavMesh clears the old area, instantiates the row's prefab
 * and asks the bots controller for cats, and the despawn event clears the area.
 * currentNavMeshIndex remembers the row, so level-ups inside one range change nothing.
 */
#include "gameplay/bots/NavMeshManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "gameplay/bots/PassiveBotPatrolState.h"

ENGINE_REGISTER_TYPE(NavMeshManager, engine::Behaviour, "NavMeshManager");

namespace {

// Fields of the headless run's summary line: the wandering cats alive and the current area's row.
const bool kSummaryFields = [] {
    engine::RunSummary::AddField("cats", [] {
        int cats = 0;
        if (engine::Engine::TryCurrent())
            for (PassiveBotsController* c : engine::FindObjectsOfType<PassiveBotsController>())
                for (auto& b : c->passiveBots)
                    if (PassiveBot* bot = b.Get(); bot && bot->gameObject()->activeInHierarchy()) ++cats;
        return std::to_string(cats);
    });
    // The loop returns on its first manager; -1 stands for no engine, no manager or no current
    // row.
    engine::RunSummary::AddField("area", [] {
        if (engine::Engine::TryCurrent())
            for (NavMeshManager* m : engine::FindObjectsOfType<NavMeshManager>())
                return std::to_string(m->currentNavMeshIndex);
        return std::string("-1");
    });
    return true;
}();

}  // namespace

int NavMeshManager::FindNavMeshIndexForLevel(int level) const {
    // Both ends count and the first match wins: with rows 1-5 and 5-10, level 5 gives row 0.
    for (size_t i = 0; i < navMeshByLevels.size(); ++i)
        if (navMeshByLevels[i].levelStart <= level && level <= navMeshByLevels[i].levelEnd) return static_cast<int>(i);
    return -1;
}

void NavMeshManager::OnInit() {
    UserData* data = UserData::Ins();
    // Without user data the lookup uses level 0, which gives an area only if some row covers it.
    int row = FindNavMeshIndexForLevel(data ? data->level : 0);
    if (row < 0) return;
    // Unlike a level change, this rebuilds even when the row is already current.
    NewNavMesh(row);
    currentNavMeshIndex = row;
}

void NavMeshManager::SetUpNewLevelHandle(int newLevel) {
    int row = FindNavMeshIndexForLevel(newLevel);
    // A level that no row covers leaves the present area standing. With rows 1-5 and 6-10, going
    // from 5 to 6 swaps areas, while 4 to 5 does nothing.
    if (row < 0 || row == currentNavMeshIndex) return;
    NewNavMesh(row);
    currentNavMeshIndex = row;
}

void NavMeshManager::ClearArea() {
    NavMeshController* area = currentNavMesh.Get();
    if (!area) return;
    // The cats go first, before the area they walk in is destroyed.
    if (PassiveBotsController* c = passiveBotsController.Get()) c->DespawnAllBot();
    engine::Object::Destroy(area->gameObject());
    currentNavMesh = nullptr;
}

void NavMeshManager::NewNavMesh(int index) {
    if (index < 0 || index >= static_cast<int>(navMeshByLevels.size())) {
        engine::Log::Error("NavMeshManager: no navMeshByLevels row " + std::to_string(index));
        return;
    }
    // Placed after the index check, so a bad index keeps the old area and its cats.
    ClearArea();
    NavMeshController* pref = navMeshByLevels[static_cast<size_t>(index)].navMeshPref.Get();
    if (!pref) {
        engine::Log::Error("NavMeshManager: navMeshByLevels row " + std::to_string(index) + " has no navMeshPref");
        return;
    }
    currentNavMesh = engine::GameObject::Instantiate(pref);
    // currentNavMesh must be assigned before the cats are made, since each spawn point comes from
    // RandomPoint, which reads it.
    if (NavMeshController* area = currentNavMesh.Get()) CreateNewPassiveBot(kBotsPerArea, area->GetMoveZone());
}

void NavMeshManager::CreateNewPassiveBot(int amount, MoveZone* moveZone) {
    PassiveBotsController* c = passiveBotsController.Get();
    if (!c) {
        engine::Log::Error("NavMeshManager: no passiveBotsController; no cats made");
        return;
    }
    for (int i = 0; i < amount; ++i) c->NewBot(SharedState<PassiveBotPatrolState>(), RandomPoint(), moveZone);
}

engine::Vector3 NavMeshManager::RandomPoint() {
    NavMeshController* area = currentNavMesh.Get();
    return area ? area->GetRandomPoint() : engine::Vector3::zero();
}

void NavMeshManager::DespawnAllObjectHandle() {
    ClearArea();
    // With the row forgotten, the next level event builds an area even for the same range.
    currentNavMeshIndex = -1;
}

void NavMeshManager::OnEnable() {
    // Each channel is optional; OnDisable removes the same three handlers, so enabling again does
    // not add them twice.
    if (SetUpNewLevel) SetUpNewLevel->OnEventRaised.Add(this, &NavMeshManager::SetUpNewLevelHandle);
    if (DespawnAllObject) DespawnAllObject->OnEventRaised.Add(this, &NavMeshManager::DespawnAllObjectHandle);
    if (OnInitEvent) OnInitEvent->OnEventRaised.Add(this, &NavMeshManager::OnInit);
}

void NavMeshManager::OnDisable() {
    if (SetUpNewLevel) SetUpNewLevel->OnEventRaised.Remove(this, &NavMeshManager::SetUpNewLevelHandle);
    if (DespawnAllObject) DespawnAllObject->OnEventRaised.Remove(this, &NavMeshManager::DespawnAllObjectHandle);
    if (OnInitEvent) OnInitEvent->OnEventRaised.Remove(this, &NavMeshManager::OnInit);
}

void NavMeshManager::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("SetUpNewLevel", SetUpNewLevel);
    v.Field("DespawnAllObject", DespawnAllObject);
    v.Field("OnInitEvent", OnInitEvent);
    v.Field("passiveBotsController", passiveBotsController);
    v.Field("navMeshByLevels", navMeshByLevels);
    v.Field("currentNavMesh", currentNavMesh);
    v.Field("currentNavMeshIndex", currentNavMeshIndex);
}
