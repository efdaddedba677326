/*
 * Sends 1 to the bound control while the base class passes a pointer position, and zero once none
 * is passed.
 */
#include "engine/input/OnScreenButton.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(OnScreenButton, OnScreenControl, "OnScreenButton");

void OnScreenButton::Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool) {
    SendValueToControl(devices, pointerPosition ? Vector2{1.f, 0.f} : Vector2{});
}

}  // namespace engine
