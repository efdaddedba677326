#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "foundation/audio/CameraShakeType.h"

class IHit;

// What every hitter shares: the cat's level and its damage from the level table, the hit order
// on an IHit, the camera shake and the pooled effects.
namespace skill_hit {

// The cat's level from the player data (0 without it).
int CatLevel();
// The damage of one hit at the cat's level; 0, with an error naming the hitter's kind and
// object, without a level table.
int BaseDamage(std::string_view kind, const engine::GameObject* who);
// OnHit(damage), then SetExplosionPos(explosionPos) when the cat's level reaches the target's,
// else ShowLevelRequired(). True when the level sufficed.
bool Hit(IHit& target, float damage, const engine::Vector3& explosionPos);
// A shake of the gameplay camera when there is a shake controller.
void Shake(CameraShakeType type);
// A copy of `effect` from the lazy effect pool at `position`, unrotated, activated.
void PlayEffect(engine::GameObject* effect, const engine::Vector3& position);

}  // namespace skill_hit
