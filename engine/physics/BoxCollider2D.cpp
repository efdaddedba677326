/*
 * Registers the flat box as a plain Behaviour and visits its size and offset after the base
 * fields.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider2D, Behaviour, "BoxCollider2D");

void BoxCollider2D::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("size", size);
    v.Field("offset", offset);
}

}  // namespace engine
