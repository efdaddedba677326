#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// In the Halloween world: a second after its scene starts it places the cat and the camera there
// and logs the world's level start; when its scene is unloaded it logs the level end.
class HalloweenEvent : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> checkPoint;  // where the cat stands in the Halloween world

    // The checkpoint current without saving, "Env_Halloween" active, the cat repositioned, the
    // display opened, the free-look rig moved to cameraPosition, the level start in world 1.
    void OnInit();
    engine::Vector3 CameraPosition() const { return cameraPosition; }

    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Vector3 cameraPosition{4.9136024f, -999.4165f, 62.745033f};
};
