#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "engine/core/Transform.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/events/VoidEventChannelSO.h"
#include "gameplay/traffic/TrafficCar.h"
#include "gameplay/traffic/TrafficPath.h"

// Brings ten cars onto the town's paths from a level on, drives them in GamePlay, and takes
// them back when the town is switched off.
class TrafficManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<TrafficCar>> trafficCars;      // the cars on the road, in creation order
    engine::Ref<engine::IntEventChannelSO> OnLevelUp;       // the raised level
    engine::Ref<engine::VoidEventChannelSO> DespawnAllObject; // the town is switched off
    engine::Ref<engine::VoidEventChannelSO> OnInitEvent;    // the cat has been placed

    // Ten cars when the cat's level is at least levelSpawnTraffic.
    void OnInit();
    // Ten cars when the raised level is exactly levelSpawnTraffic.
    void OnLevelUpHandle(int obj);
    // `amount` cars, each on a uniformly drawn path and start waypoint. With no paths, or a
    // drawn path without waypoints, the car is skipped with a warning.
    void SpawnTrafficCars(int amount);
    // One of the three cars from the pool at the point, with no rotation, given the path.
    void CreateTrafficCar(const engine::Vector3& spawnPoint, const std::vector<engine::Ref<engine::Transform>>& wayPoints,
                          int currentPoint);
    // Every car back to its pool; the list emptied.
    void DespawnAll();
    // Content tool: the paths read from the children of the child "Path".
    void LoadTrafficPath();

    int LevelSpawnTraffic() const { return levelSpawnTraffic; }
    void SetLevelSpawnTraffic(int level) { levelSpawnTraffic = level; }
    std::vector<TrafficPath>& TrafficPaths() { return trafficPaths; }
    int ActiveCarCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    int levelSpawnTraffic = 11;
    std::vector<TrafficPath> trafficPaths;
    engine::Ref<engine::Transform> pathParent;
    TrafficPath currentTrafficPath;
    int currentPoint = 0;
    engine::Connection levelUpConnection_, despawnConnection_, initConnection_;
};
