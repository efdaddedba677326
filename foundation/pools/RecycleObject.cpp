/*
 * Takes a pooled copy from spawn to return. OnSpawn marks it as out and may start the timer, and
 * Recycle raises OnRecylable before it destroys the object or passes it to the hub's PoolObjects.
 * The isAvailabe flag is true while the copy is out.
 */
#include "foundation/pools/RecycleObject.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/pools/PoolObjects.h"

ENGINE_REGISTER_TYPE(RecycleObject, engine::Behaviour, "RecycleObject");

void RecycleObject::Start() { isAvailabe = true; }

void RecycleObject::OnSpawn() {
    isAvailabe = true;
    // The routine ends when the object is deactivated, so a recycle before the timer cancels it.
    if (isAutoRecyle) StartCoroutine(AutoRecycle());
}

engine::Routine RecycleObject::AutoRecycle() {
    co_await engine::WaitForSeconds(timeAutoRecyle);
    Recycle();
}

void RecycleObject::Recycle() {
    // A listener of OnRecylable may destroy this object, so its members are touched afterwards
    // only if this reference still holds.
    engine::Ref<RecycleObject> self(this);
    OnRecylable.Invoke();
    if (!self) return;
    if (IsNotSpawnObj) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // A repeated call stops here, so the copy is not queued twice, but OnRecylable has been raised
    // again by then.
    if (!isAvailabe) return;
    isAvailabe = false;
    // The registered hub only: a recycle during teardown must not create one.
    GM* gm = GM::TryGetInstance();
    PoolObjects* pool = gm ? gm->pool.Get() : nullptr;
    if (!pool) {
        engine::Log::Warning("RecycleObject '{}': no hub pool to take it back; destroying it", gameObject()->name());
        engine::Object::Destroy(gameObject());
        return;
    }
    pool->DestroyObject(this);
}

void RecycleObject::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("IsNotSpawnObj", IsNotSpawnObj);
    v.Field("isAutoRecyle", isAutoRecyle);
    v.Field("timeAutoRecyle", timeAutoRecyle);
    v.Field("OnRecylable", OnRecylable);
}
