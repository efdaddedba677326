/*
 * Forwards one event to another: enabling subscribes TriggerEvent to eventToListen, so each Raise
 * there invokes m_event until disabling removes the subscription.
 */
#include "foundation/core/IngameEventListener.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(IngameEventListener, engine::Behaviour, "IngameEventListener");
ENGINE_REGISTER_METHOD(IngameEventListener, TriggerEvent);

void IngameEventListener::OnEnable() {
    IngameEvent* e = eventToListen.Get();
    if (!e) {
        engine::Log::Warning("IngameEventListener on '{}' has no eventToListen", gameObject()->name());
        return;
    }
    e->AddListener(this, &IngameEventListener::TriggerEvent);
}

void IngameEventListener::OnDisable() {
    // The target and method identify the subscription, so they must match those in OnEnable, and
    // eventToListen must stay the same while enabled.
    if (IngameEvent* e = eventToListen.Get()) e->RemoveListener(this, &IngameEventListener::TriggerEvent);
}

void IngameEventListener::TriggerEvent() { m_event.Invoke(); }

void IngameEventListener::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("eventToListen", eventToListen);
    v.Field("m_event", m_event);
}
