/*
 * Registers the volume type and exposes its box and area as named fields after those of its base,
 * with no baking logic here.
 */
#include "engine/navigation/NavMeshModifierVolume.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshModifierVolume, Behaviour, "NavMeshModifierVolume");

void NavMeshModifierVolume::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("center", center);
    v.Field("size", size);
    v.Field("area", area);
}

}  // namespace engine
