/*
 * Starts LevelManager's return to the town when a collider tagged Player enters; the forgotten
 * task goes on unloading Env_Halloween and placing the cat after the trigger call has returned.
 */
#include "gameplay/level/ComeHome.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "gameplay/level/LevelManager.h"

ENGINE_REGISTER_TYPE(ComeHome, engine::Behaviour, "ComeHome");

void ComeHome::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    LevelManager* levels = LevelManager::TryGetInstance();
    if (!levels) {
        engine::Log::Error("ComeHome: no LevelManager; the cat cannot go home");
        return;
    }
    levels->TurnOnBaseScreenFrom("Env_Halloween").Forget();
}
