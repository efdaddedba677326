#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box of `size`, centred on `center` in local space.
class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) { size_ = s; ShapeChanged(); }

    ShapeDesc Describe() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vector3 center_;
    Vector3 size_{1.f, 1.f, 1.f};
};

}  // namespace engine
