/*
 * Destroys its whole object once TimeToDestroy has passed after Start, through a delayed call.
 */
#include "gameplay/world/DestroyByTime.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DestroyByTime, engine::Behaviour, "DestroyByTime");
// Start asks for this method by name, so the string there must match it.
ENGINE_REGISTER_METHOD(DestroyByTime, DestroyEffect);

void DestroyByTime::Start() { Invoke("DestroyEffect", TimeToDestroy); }

void DestroyByTime::DestroyEffect() { engine::Object::Destroy(gameObject()); }

void DestroyByTime::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("TimeToDestroy", TimeToDestroy);
}
