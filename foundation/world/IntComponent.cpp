/*
 * Registers a scene component holding one int, which VisitFields exposes under "Value" after the
 * inherited fields.
 */
#include "foundation/world/IntComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(IntComponent, engine::Behaviour, "IntComponent");

void IntComponent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
