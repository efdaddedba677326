/*
 * Halves the stored full size for the shape description, so the default size of 1 gives half
 * extents of 0.5, and reports a shape change after fields are read.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider, Collider, "BoxCollider");

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center_;
    d.halfExtents = size_ * 0.5f;
    return d;
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("center", center_);
    v.Field("size", size_);
    if (v.IsReading()) ShapeChanged();
}

}  // namespace engine
