/*
 * Registers a scene component holding a reference to one Transform, which VisitFields exposes
 * under "Value" after the inherited fields.
 */
#include "foundation/world/TransformComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(TransformComponent, engine::Behaviour, "TransformComponent");

void TransformComponent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
