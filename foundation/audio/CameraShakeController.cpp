/*
 * Turns a shake strength into one impulse on the matching source. Shake picks a method by enum
 * value, that method hands its source to Generate, and Generate fires it or logs a warning. The
 * sources are references filled in through the field visitor, so one may be unset.
 */
#include "foundation/audio/CameraShakeController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CameraShakeController, engine::Behaviour, "CameraShakeController");

void CameraShakeController::OnCreated() {
    SingletonBase::OnCreated();
    // The base call has to come first, since the instance check relies on it. A duplicate leaves
    // here and is not carried across scene loads.
    if (TryGetInstance() != this) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void CameraShakeController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("impulseSourceVerySlight", impulseSourceVerySlight);
    v.Field("impulseSourceSlight", impulseSourceSlight);
    v.Field("impulseSourceModerate", impulseSourceModerate);
    v.Field("impulseSourceHeavy", impulseSourceHeavy);
}

// The field name serves the warning alone: it tells which reference is unset, and the call then
// ends without a shake.
void CameraShakeController::Generate(engine::ImpulseSource* source, const char* field) {
    if (!source) {
        engine::Log::Warning("CameraShakeController: no {}; no shake", field);
        return;
    }
    source->GenerateImpulse();
}

void CameraShakeController::Shake(CameraShakeType type) {
    // A value outside the four cases matches nothing and shakes nothing.
    switch (type) {
        case CameraShakeType::slight: ShakeSlightly(); break;
        case CameraShakeType::moderate: ShakeModerate(); break;
        case CameraShakeType::heavy: ShakeHeavily(); break;
        case CameraShakeType::veryslight: ShakeVerySlightly(); break;
    }
}

void CameraShakeController::ShakeVerySlightly() { Generate(impulseSourceVerySlight.Get(), "impulseSourceVerySlight"); }
void CameraShakeController::ShakeSlightly() { Generate(impulseSourceSlight.Get(), "impulseSourceSlight"); }
void CameraShakeController::ShakeModerate() { Generate(impulseSourceModerate.Get(), "impulseSourceModerate"); }
void CameraShakeController::ShakeHeavily() { Generate(impulseSourceHeavy.Get(), "impulseSourceHeavy"); }
