#pragma once
#include "engine/input/OnScreenControl.h"

namespace engine {

// An on-screen button: pressed while a pointer that went down inside it stays down, written
// to a button control ("<Gamepad>/buttonEast").
class OnScreenButton : public OnScreenControl {
protected:
    void Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool justPressed) override;
};

}  // namespace engine
