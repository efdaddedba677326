/*
 * Registers a scene component holding one Animator reference, which VisitFields exposes under
 * "Value" after the inherited fields.
 */
#include "foundation/world/AnimatorComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(AnimatorComponent, engine::Behaviour, "AnimatorComponent");

void AnimatorComponent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
