/*
 * Describes a sphere by its centre and radius, and signals a shape change once its fields are
 * read, since reading fills them without going through the setters.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(SphereCollider, Collider, "SphereCollider");

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("center", center_);
    v.Field("radius", radius_);
    if (v.IsReading()) ShapeChanged();
}

}  // namespace engine
