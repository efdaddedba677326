/*
 * Describes a capsule by copying its unscaled fields into a ShapeDesc and visits the same fields
 * for reading or writing; after a read, ShapeChanged passes the new geometry on if the collider is
 * registered.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(CapsuleCollider, Collider, "CapsuleCollider");

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.axis = direction_;
    return d;
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("center", center_);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("direction", direction_);
    if (v.IsReading()) ShapeChanged();
}

}  // namespace engine
