#include "gameplay/skills/AttackArea.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/Cache.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/LazyPooling.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/items/IHit.h"
#include "gameplay/level/GameDataSO.h"
#include "gameplay/level/LevelManager.h"
#include "screens/display/GamePlayUI.h"

ENGINE_REGISTER_TYPE(AttackArea, engine::Behaviour, "AttackArea");

void AttackArea::Active() { gameObject()->SetActive(true); }

void AttackArea::Disable() { gameObject()->SetActive(false); }

void AttackArea::OnTriggerEnter(engine::Collider* other) {
    IHit* hit = Cache::GetIHit(other);
    if (!hit) return;
    UserData* data = UserData::Ins();
    const int level = data ? data->level : 0;
    int damage = 0;
    LevelManager* levels = LevelManager::TryGetInstance();
    if (::GameDataSO* table = levels ? levels->GameDataSO() : nullptr) damage = table->GetDamage(level);
    else engine::Log::Error("AttackArea '{}': no LevelManager with a gameDataSO; the hit deals 0", gameObject()->name());

    hit->OnHit(static_cast<float>(damage));
    const int required = hit->GetLevelRequired();
    if (level < required) {
        UIManager* ui = UIManager::TryGetInstance();
        if (GamePlayUI* display = ui ? ui->GetUI<GamePlayUI>() : nullptr)
            display->SetLevelRequireText(fmt::format("LEVEL {0}", required)).Forget();
        hit->ShowLevelRequired();
    } else {
        hit->SetExplosionPos(transform()->position());
    }

    if (!vfx_Impact) return;
    if (PelmarLib::LazyPooling* pool = PelmarLib::LazyPooling::Instant()) {
        if (engine::GameObject* fx = pool->GetGameObj(vfx_Impact.Get(), transform()->position(),
                                                      engine::Quaternion::identity(), engine::Vector3::zero(), false))
            fx->SetActive(true);
    }
}

void AttackArea::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("vfx_Impact", vfx_Impact);
}
