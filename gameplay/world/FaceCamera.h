#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

// Copies the main camera's rotation onto its object after the frame's other updates.
class FaceCamera : public engine::Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> CameraTransform;
};
