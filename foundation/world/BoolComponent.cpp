/*
 * Registers a scene component holding one bool, which VisitFields exposes under "Value" after the
 * inherited fields.
 */
#include "foundation/world/BoolComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(BoolComponent, engine::Behaviour, "BoolComponent");

void BoolComponent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
