/*
 * Lets a chest fall as a dynamic body until it hits something other than the player, then freezes
 * it in place. A reused chest may still be frozen from its last landing, so OnInit has to run
 * after each spawn to restore its physics.
 */
#include "gameplay/chests/Chest.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "gameplay/skills/SkillHit.h"

ENGINE_REGISTER_TYPE(Chest, GameUnit, "Chest");

void Chest::OnInit() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    skill_hit::PlayEffect(vfx_ChestFall.Get(), transform()->position());
}

void Chest::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    // Touching the cat does not count as landing; the chest stays dynamic and makes no sound.
    if (other && other->CompareTag("Player")) return;
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    GameSFXManager::PlaySFXByType(SFXType::SFX_TreasureFall, 1.f, false);
}

void Chest::OnDespawn() {
    GameUnit::OnDespawn();
    GM* gm = GM::TryGetInstance();
    // The counterpart of the true that ChestManager::ChestFell sends after a drop.
    if (GM_Action* actions = gm ? gm->action.Get() : nullptr) actions->OnChestActiveChange(poolType, false);
    skill_hit::PlayEffect(vfx_UnlockChest.Get(), transform()->position());
}

void Chest::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("rb", rb);
    v.Field("vfx_ChestFall", vfx_ChestFall);
    v.Field("vfx_UnlockChest", vfx_UnlockChest);
}
