/*
 * Fills the town with pooled cars and drives them. OnInit and the level-up event spawn batches of
 * ten, each car on a random path from a random waypoint, and trafficCars keeps them. Update moves
 * the listed cars only during play, and DespawnAll sends them back and empties the list. The paths
 * to draw from are held in trafficPaths, which LoadTrafficPath rebuilds from the child objects.
 */
#include "gameplay/traffic/TrafficManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunSummary.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/GameUtilities.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/SimplePool.h"
#include "foundation/state/GameManager.h"

ENGINE_REGISTER_TYPE(TrafficManager, engine::Behaviour, "TrafficManager");
ENGINE_REGISTER_METHOD(TrafficManager, LoadTrafficPath);

namespace {

// Adds up the cars of every manager found. Without a current engine the search is skipped and the
// summary shows 0.
const bool kSummaryField = [] {
    engine::RunSummary::AddField("cars", [] {
        int cars = 0;
        if (engine::Engine::TryCurrent())
            for (TrafficManager* m : engine::FindObjectsOfType<TrafficManager>()) cars += m->ActiveCarCount();
        return std::to_string(cars);
    });
    return true;
}();

// The pools a car is drawn from; a further car type has to be listed here to appear.
const std::vector<PoolType> kCarTypes{PoolType::Traffic_Car_1, PoolType::Traffic_Car_2, PoolType::Traffic_Car_3};

}  // namespace

// The list may hold cars that are gone or inactive, so its size is not the answer.
int TrafficManager::ActiveCarCount() const {
    int n = 0;
    for (const auto& car : trafficCars)
        if (car && car->gameObject()->activeSelf()) ++n;
    return n;
}

// The connections are kept because OnDisable ends the subscriptions through them.
void TrafficManager::OnEnable() {
    if (OnLevelUp) levelUpConnection_ = OnLevelUp->OnEventRaised.Add(this, &TrafficManager::OnLevelUpHandle);
    if (DespawnAllObject) despawnConnection_ = DespawnAllObject->OnEventRaised.Add(this, &TrafficManager::DespawnAll);
    if (OnInitEvent) initConnection_ = OnInitEvent->OnEventRaised.Add(this, &TrafficManager::OnInit);
}

void TrafficManager::OnDisable() {
    levelUpConnection_.Disconnect();
    despawnConnection_.Disconnect();
    initConnection_.Disconnect();
}

void TrafficManager::OnInit() {
    UserData* data = UserData::Ins();
    // At or above the threshold, while the level-up handler needs the exact level. With a
    // threshold of 5, initializing at level 7 spawns cars and so does reaching level 5, but going
    // from 5 to 6 adds no second batch.
    if (data && data->level >= levelSpawnTraffic) SpawnTrafficCars(10);
}

void TrafficManager::OnLevelUpHandle(int obj) {
    if (obj == levelSpawnTraffic) SpawnTrafficCars(10);
}

void TrafficManager::SpawnTrafficCars(int amount) {
    for (int i = 0; i < amount; ++i) {
        if (trafficPaths.empty()) {
            engine::Log::Warning("TrafficManager: no traffic paths; car {} of {} is skipped", i + 1, amount);
            continue;
        }
        // The upper bound has to be exclusive: 3 paths must give 0 to 2 for the index to be valid.
        currentTrafficPath = trafficPaths[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(trafficPaths.size())))];
        // Refers into currentTrafficPath, so it describes this car's path only until the next
        // draw.
        const auto& points = currentTrafficPath.wayPoints;
        if (points.empty()) {
            engine::Log::Warning("TrafficManager: a drawn traffic path has no waypoints; car {} of {} is skipped", i + 1,
                                 amount);
            continue;
        }
        currentPoint = engine::Random::Range(0, static_cast<int>(points.size()));
        engine::Transform* start = points[static_cast<size_t>(currentPoint)].Get();
        if (!start) {
            engine::Log::Warning("TrafficManager: waypoint {} of a drawn path is gone; car {} of {} is skipped",
                                 currentPoint, i + 1, amount);
            continue;
        }
        // The start waypoint is also the first target. The car already stands on it, so its first
        // step keeps the rotation and just advances to the next waypoint.
        CreateTrafficCar(start->position(), points, currentPoint);
    }
}

void TrafficManager::CreateTrafficCar(const engine::Vector3& spawnPoint,
                                      const std::vector<engine::Ref<engine::Transform>>& wayPoints, int startPoint) {
    const PoolType type = CatUtilities::GameUtilities::GetRandomEnumValue(kCarTypes);
    TrafficCar* car = SimplePool::Spawn<TrafficCar>(type, spawnPoint, engine::Quaternion::identity());
    if (!car) {
        engine::Log::Error("TrafficManager: no car from the pool {}", engine::EnumName(type));
        return;
    }
    // Needed after every spawn: a reused car may still carry an earlier path and a set isStop.
    car->SetData(wayPoints, startPoint);
    trafficCars.emplace_back(car);
}

void TrafficManager::Update() {
    GameManager* gm = GameManager::TryGetInstance();
    // Outside play, or without a game manager, the cars stand still but stay in the list.
    if (!gm || !gm->IsState(GameState::GamePlay)) return;
    for (size_t i = 0; i < trafficCars.size(); ++i) {
        TrafficCar* car = trafficCars[i].Get();
        if (car && !car->isStop && car->HasPath()) car->MoveAlongPath();
    }
}

void TrafficManager::DespawnAll() {
    // The list is emptied before any car is despawned, so nothing that runs during OnDespawn sees
    // half-returned cars in it. A moved-from vector has no promised contents, hence the clear.
    auto cars = std::move(trafficCars);
    trafficCars.clear();
    for (auto& car : cars)
        if (TrafficCar* c = car.Get()) c->OnDespawn();
}

// Each child of "Path" becomes one path, and its children become the waypoints in their order: 2
// children with 4 points each give 2 paths of 4. If several children are named "Path", the last
// one counts. Without one, the old paths are still dropped and pathParent becomes null.
void TrafficManager::LoadTrafficPath() {
    engine::Transform* root = nullptr;
    for (size_t i = 0; i < transform()->childCount(); ++i)
        if (engine::Transform* c = transform()->GetChild(i); c && c->gameObject()->name() == "Path") root = c;
    pathParent = engine::Ref<engine::Transform>(root);
    trafficPaths.clear();
    if (root)
        for (size_t i = 0; i < root->childCount(); ++i) {
            engine::Transform* path = root->GetChild(i);
            TrafficPath p;
            for (size_t j = 0; j < path->childCount(); ++j) p.wayPoints.emplace_back(path->GetChild(j));
            trafficPaths.push_back(std::move(p));
        }
    engine::Log::Info("Traffic paths loaded: {}", trafficPaths.size());
}

// The spawned cars and the last drawn path and point are left out, as they are state of the
// current run.
void TrafficManager::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("levelSpawnTraffic", levelSpawnTraffic);
    v.Field("trafficPaths", trafficPaths);
    v.Field("pathParent", pathParent);
    v.Field("OnLevelUp", OnLevelUp);
    v.Field("DespawnAllObject", DespawnAllObject);
    v.Field("OnInitEvent", OnInitEvent);
}
