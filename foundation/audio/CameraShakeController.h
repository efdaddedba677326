#pragma once
#include "engine/camera/ImpulseSource.h"
#include "foundation/audio/CameraShakeType.h"
#include "foundation/core/Singleton.h"

// Shakes the gameplay camera with one of four authored impulse sources.
class CameraShakeController : public CatUtilities::Singleton<CameraShakeController> {
public:
    engine::Ref<engine::ImpulseSource> impulseSourceVerySlight;
    engine::Ref<engine::ImpulseSource> impulseSourceSlight;
    engine::Ref<engine::ImpulseSource> impulseSourceModerate;
    engine::Ref<engine::ImpulseSource> impulseSourceHeavy;

    // One impulse on the source of that strength.
    void Shake(CameraShakeType type);
    void ShakeVerySlightly();
    void ShakeSlightly();
    void ShakeModerate();
    void ShakeHeavily();

    void OnCreated() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Generate(engine::ImpulseSource* source, const char* field);
};
