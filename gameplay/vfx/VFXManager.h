#pragma once
#include "engine/core/Object.h"
#include "foundation/core/Singleton.h"
#include "gameplay/vfx/VFXPooler.h"

// Keeps the effect pool across scene loads; a second manager is destroyed at creation.
class VFXManager : public CatUtilities::Singleton<VFXManager> {
public:
    engine::Ref<VFXPooler> vfxPooler;

    // The registered manager, or none.
    static VFXManager* Instant() { return TryGetInstance(); }

    void OnCreated() override;
    void Start() override;
    engine::Task<void> Init();

    static engine::GameObject* SpawnVFX(VFXType type, const engine::Vector3& position);
    static engine::GameObject* SpawnVFXWithRotation(VFXType type, const engine::Vector3& position,
                                                   const engine::Quaternion& rotation);
    void VisitFields(engine::FieldVisitor& v) override;
};
