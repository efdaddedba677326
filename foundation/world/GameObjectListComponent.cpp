/*
 * Registers a scene component holding a list of GameObject references, visited as a single field
 * under "Value".
 */
#include "foundation/world/GameObjectListComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GameObjectListComponent, engine::Behaviour, "GameObjectListComponent");

void GameObjectListComponent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Value", Value);
}
