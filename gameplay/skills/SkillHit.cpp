/*
 * Helpers shared by the skills for damage, level checks and feedback. The cat's level selects the
 * damage from the level's table, and Hit passes a damage to a target and reports whether the level
 * sufficed. Singletons are looked up at each call and may be absent: level and damage then fall to
 * 0, and the shake or effect is skipped.
 */
#include "gameplay/skills/SkillHit.h"

#include "engine/core/Log.h"
#include "foundation/audio/CameraShakeController.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/LazyPooling.h"
#include "gameplay/items/IHit.h"
#include "gameplay/level/GameDataSO.h"
#include "gameplay/level/LevelManager.h"

namespace skill_hit {

int CatLevel() {
    UserData* data = UserData::Ins();
    return data ? data->level : 0;
}

int BaseDamage(std::string_view kind, const engine::GameObject* who) {
    LevelManager* levels = LevelManager::TryGetInstance();
    if (::GameDataSO* table = levels ? levels->GameDataSO() : nullptr) return table->GetDamage(CatLevel());
    engine::Log::Error("{} '{}': no LevelManager with a gameDataSO; the hit deals 0", kind,
                       who ? who->name() : std::string());
    return 0;
}

bool Hit(IHit& target, float damage, const engine::Vector3& explosionPos) {
    // The damage goes in before the level check, so a false result does not mean that no hit took
    // place. It means that the requirement was shown and no explosion position was set.
    target.OnHit(damage);
    if (CatLevel() < target.GetLevelRequired()) {
        target.ShowLevelRequired();
        return false;
    }
    target.SetExplosionPos(explosionPos);
    return true;
}

void Shake(CameraShakeType type) {
    if (CameraShakeController* shake = CameraShakeController::TryGetInstance()) shake->Shake(type);
}

void PlayEffect(engine::GameObject* effect, const engine::Vector3& position) {
    if (!effect) return;
    PelmarLib::LazyPooling* pool = PelmarLib::LazyPooling::Instant();
    if (!pool) return;
    if (engine::GameObject* fx =
            pool->GetGameObj(effect, position, engine::Quaternion::identity(), engine::Vector3::zero(), false))
        fx->SetActive(true);
}

}  // namespace skill_hit
