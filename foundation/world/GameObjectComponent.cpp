/*
 * Registers a scene component holding a reference to one GameObject, which VisitFields exposes
 * under "Value" after the inherited fields.
 */
#include "foundation/world/GameObjectComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GameObjectComponent, engine::Behaviour, "GameObjectComponent");

void GameObjectComponent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
