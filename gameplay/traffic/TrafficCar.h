#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "foundation/pools/GameUnit.h"

// One pooled car driving a waypoint path; touching the cat ends the run.
class TrafficCar : public GameUnit {
public:
    float speed = 20.f;     // units per second
    float turnSpeed = 10.f; // turning rate factor
    bool isLoop = true;     // start the path again after its last point
    bool isStop = false;    // finished a path that does not loop

    // One step towards the current waypoint: turn, move, and advance within 0.1 of it.
    void MoveAlongPath();
    // The path and its start waypoint; a car that stopped on an earlier path drives again.
    void SetData(const std::vector<engine::Ref<engine::Transform>>& pathWaypoints, int startPoint);
    // One step when it is not stopped and has a path.
    void Tick();
    bool HasPath() const { return !waypoints.empty(); }
    int CurrentPoint() const { return currentPoint; }

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Runs ended by a car in this engine.
    static int HitCount();

private:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    int currentPoint = 0;
};
