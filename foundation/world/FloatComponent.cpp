/*
 * Registers a scene component holding one float, which VisitFields exposes under "Value" after the
 * inherited fields.
 */
#include "foundation/world/FloatComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(FloatComponent, engine::Behaviour, "FloatComponent");

void FloatComponent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
