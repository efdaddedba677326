/*
 * OnEnable stamps the start time and arms waiting_, OnDisable disarms it, and Update polls until
 * the wait has passed.
 */
#include "foundation/world/AutoDisableAfterSeconds.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(AutoDisableAfterSeconds, engine::Behaviour, "AutoDisableAfterSeconds");

void AutoDisableAfterSeconds::OnEnable() {
    since_ = engine::Time::timeAsDouble();
    waiting_ = true;
}

void AutoDisableAfterSeconds::OnDisable() { waiting_ = false; }

void AutoDisableAfterSeconds::Update() {
    // The 1e-6 absorbs rounding: with a limit of 5, an elapsed 4.9999995 already counts as done.
    if (!waiting_ || engine::Time::timeAsDouble() - since_ + 1e-6 < disableAfterSeconds) return;
    waiting_ = false;
    gameObject()->SetActive(false);
}

void AutoDisableAfterSeconds::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("disableAfterSeconds", disableAfterSeconds);
}
