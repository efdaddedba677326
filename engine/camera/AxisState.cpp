/*
 * Moves a value by its input each step and keeps it in range; at zero input it returns early and
 * the value is left exactly as it was.
 */
#include "engine/camera/AxisState.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/math/Mathf.h"

namespace engine {

void AxisState::Update(float dt) {
    if (!inputAxisName.empty()) inputAxisValue = Input::GetAxis(inputAxisName);
    float input = invertInput ? -inputAxisValue : inputAxisValue;
    if (input == 0.f) return;
    Value += input * maxSpeed * dt;
    float range = maxValue - minValue;
    if (wrap && range > 0.f) {
        // In the range -180 to 180, 190 becomes -180 + Repeat(370, 360) = -170.
        if (Value < minValue || Value > maxValue) Value = minValue + Mathf::Repeat(Value - minValue, range);
    } else {
        Value = Mathf::Clamp(Value, minValue, maxValue);
    }
}

}  // namespace engine
