/*
 * A timed despawn: OnEnable arms the wait, OnDisable disarms it, and Update polls the clock, then
 * calls OnDespawn on targetObject, which need not sit on this object.
 */
#include "foundation/world/AutoDisableAfterSecondsGameUnit.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(AutoDisableAfterSecondsGameUnit, engine::Behaviour, "AutoDisableAfterSecondsGameUnit");

void AutoDisableAfterSecondsGameUnit::OnEnable() {
    since_ = engine::Time::timeAsDouble();
    waiting_ = true;
}

void AutoDisableAfterSecondsGameUnit::OnDisable() { waiting_ = false; }

void AutoDisableAfterSecondsGameUnit::Update() {
    if (!waiting_ || engine::Time::timeAsDouble() - since_ + 1e-6 < disableAfterSeconds) return;
    // Disarmed before the target is checked, so a missing target is logged once per enable and not
    // every frame.
    waiting_ = false;
    GameUnit* unit = targetObject.Get();
    if (!unit) {
        engine::Log::Error("AutoDisableAfterSecondsGameUnit on '{}' has no targetObject", gameObject()->name());
        return;
    }
    unit->OnDespawn();
}

void AutoDisableAfterSecondsGameUnit::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("disableAfterSeconds", disableAfterSeconds);
    v.Field("targetObject", targetObject);
}
