/*
 * Gives static access to one VFXPooler through the singleton. Start launches the pooler's
 * multi-frame preparation without waiting for it, so a spawn asked for too early gets null, as
 * does one with no manager or no pooler.
 */
#include "gameplay/vfx/VFXManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(VFXManager, engine::Behaviour, "VFXManager");

void VFXManager::OnCreated() {
    Singleton::OnCreated();
    // Only the instance the base registered is kept across scenes, so the base call has to come
    // before this comparison.
    if (TryGetInstance() == this) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void VFXManager::Start() { Init().BindTo(this).Forget(); }

engine::Task<void> VFXManager::Init() {
    if (VFXPooler* pooler = vfxPooler.Get()) co_await pooler->Init();
}

engine::GameObject* VFXManager::SpawnVFX(VFXType type, const engine::Vector3& position) {
    VFXManager* m = Instant();
    VFXPooler* pooler = m ? m->vfxPooler.Get() : nullptr;
    return pooler ? pooler->spawnFromPool(type, position) : nullptr;
}

engine::GameObject* VFXManager::SpawnVFXWithRotation(VFXType type, const engine::Vector3& position,
                                                     const engine::Quaternion& rotation) {
    VFXManager* m = Instant();
    VFXPooler* pooler = m ? m->vfxPooler.Get() : nullptr;
    return pooler ? pooler->spawnFromPool(type, position, rotation) : nullptr;
}

void VFXManager::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("vfxPooler", vfxPooler);
}
