/*
 * A trigger volume that turns an entering collider with an IHit into one blow worth the damage of
 * the cat's level. The hit is delivered first and the level compared afterwards: a target above
 * the cat's level gets its requirement shown, another gets this volume's position as its explosion
 * origin. Both outcomes then play the impact effect, while a collider without an IHit ends the
 * handler at once.
 */
#include "gameplay/skills/AttackArea.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/Cache.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/items/IHit.h"
#include "gameplay/skills/SkillHit.h"
#include "screens/display/GamePlayUI.h"

ENGINE_REGISTER_TYPE(AttackArea, engine::Behaviour, "AttackArea");

void AttackArea::Active() { gameObject()->SetActive(true); }

void AttackArea::Disable() { gameObject()->SetActive(false); }

void AttackArea::OnTriggerEnter(engine::Collider* other) {
    IHit* hit = Cache::GetIHit(other);
    if (!hit) return;
    const int level = skill_hit::CatLevel();
    const int damage = skill_hit::BaseDamage("AttackArea", gameObject());
    hit->OnHit(static_cast<float>(damage));
    const int required = hit->GetLevelRequired();
    // Equal levels pass: at level 3 a requirement of 3 takes the else branch, a requirement of 4
    // the warning.
    if (level < required) {
        UIManager* ui = UIManager::TryGetInstance();
        if (GamePlayUI* display = ui ? ui->GetUI<GamePlayUI>() : nullptr)
            display->SetLevelRequireText(fmt::format("LEVEL {0}", required)).Forget();
        hit->ShowLevelRequired();
    } else {
        hit->SetExplosionPos(transform()->position());
    }

    skill_hit::PlayEffect(vfx_Impact.Get(), transform()->position());
}

void AttackArea::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("vfx_Impact", vfx_Impact);
}
