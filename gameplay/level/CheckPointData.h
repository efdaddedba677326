#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The content of "checkpoint.json": the pose at which the cat restarts.
struct CheckPointData {
    engine::Vector3 position;
    engine::Quaternion rotation;
    void VisitFields(engine::FieldVisitor& v) {
        v.Field("position", position);
        v.Field("rotation", rotation);
    }
};

// One level range (levelEnd inclusive) and its default checkpoint.
struct CheckPointFollowLevel {
    int levelStart = 0;
    int levelEnd = 0;
    engine::Ref<engine::Transform> checkPoint;
    void VisitFields(engine::FieldVisitor& v) {
        v.Field("levelStart", levelStart);
        v.Field("levelEnd", levelEnd);
        v.Field("checkPoint", checkPoint);
    }
};
