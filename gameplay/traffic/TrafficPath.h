#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

// One authored path of the traffic: its waypoints in driving order.
struct TrafficPath {
    std::vector<engine::Ref<engine::Transform>> wayPoints;

    void VisitFields(engine::FieldVisitor& v) { v.Field("wayPoints", wayPoints); }
};
