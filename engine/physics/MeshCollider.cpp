/*
 * Describes a collider as the convex hull of its vertex list; Awake only logs warnings about a
 * non-convex setting or an empty list.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshCollider, Collider, "MeshCollider");

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Convex;
    // The description points at the collider's own list, so it is valid only while the collider
    // lives and must not be kept beyond that.
    d.points = &vertices_;
    return d;
}

void MeshCollider::Awake() {
    if (!convex_) Log::Warning("MeshCollider on '{}': only convex hulls are simulated; using the hull", gameObject()->name());
    if (vertices_.empty()) Log::Warning("MeshCollider on '{}' has no vertices; using a unit box", gameObject()->name());
}

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("convex", convex_);
    v.Field("vertices", vertices_);
    if (v.IsReading()) ShapeChanged();
}

}  // namespace engine
