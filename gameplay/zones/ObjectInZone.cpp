/*
 * Switches every listed object that still exists on or off in one pass. Both public calls are
 * virtual and registered by name, and both go through SetAll, which skips empty references.
 */
#include "gameplay/zones/ObjectInZone.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ObjectInZone, engine::Behaviour, "ObjectInZone");
ENGINE_REGISTER_METHOD(ObjectInZone, DisableAllObject);
ENGINE_REGISTER_METHOD(ObjectInZone, ActiveAllObject);

void ObjectInZone::DisableAllObject() { SetAll(false); }
void ObjectInZone::ActiveAllObject() { SetAll(true); }

void ObjectInZone::SetAll(bool active) {
    for (auto& object : objects)
        if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

void ObjectInZone::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("objects", objects);
}
