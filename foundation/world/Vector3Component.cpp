/*
 * Registers a scene component holding one Vector3, which VisitFields exposes under "Value" after
 * the inherited fields.
 */
#include "foundation/world/Vector3Component.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Vector3Component, engine::Behaviour, "Vector3Component");

void Vector3Component::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
