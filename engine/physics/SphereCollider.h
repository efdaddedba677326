#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }

    ShapeDesc Describe() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
