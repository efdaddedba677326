#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

// A flat sprite's shadow: a child copy of its own sprite in ShadowColor with shadowMaterial,
// held at `offset` from it.
class ShadowController : public engine::Behaviour {
public:
    // For the editor view only.
    engine::Ref<engine::Transform> player;
    float shadowRadius = 2.f;
    float shadowDistance = 2.f;

    engine::Ref<engine::Material> shadowMaterial;
    engine::Vector3 offset;
    engine::Color ShadowColor{0.f, 0.f, 0.f, 0.5f};

    void Start() override;
    void Update() override;
    engine::GameObject* shadow() const { return shadowPlane.Get(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::GameObject> shadowPlane;
};
