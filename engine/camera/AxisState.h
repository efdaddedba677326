#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace engine {

// One input axis of a free-look rig. Each camera step the input value is read from the named
// input axis (an empty name leaves it as set), and the value moves by input × maxSpeed × dt,
// wrapping or clamped to its range.
struct AxisState {
    float Value = 0.f;
    float maxSpeed = 300.f;
    float minValue = -180.f;
    float maxValue = 180.f;
    bool wrap = true;
    bool invertInput = false;
    std::string inputAxisName;
    float inputAxisValue = 0.f;

    void Update(float dt);

    void VisitFields(FieldVisitor& v) {
        v.Field("Value", Value);
        v.Field("maxSpeed", maxSpeed);
        v.Field("minValue", minValue);
        v.Field("maxValue", maxValue);
        v.Field("wrap", wrap);
        v.Field("invertInput", invertInput);
        v.Field("inputAxisName", inputAxisName);
        v.Field("inputAxisValue", inputAxisValue);
    }
};

}  // namespace engine
