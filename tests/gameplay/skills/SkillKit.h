#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "gameplay/items/ItemKit.h"
#include "gameplay/skills/PlayerSkillData.h"

namespace skills_test {

// The item kit plus flat ground on "Ground" and the shipped skill tuning; items come on the
// "Item" layer that the skills scan, from the kit's item table (level 1: Type_1 30 health and
// 5 experience, Type_2 60/4, Type_3 90/12; level 5: Type_1 100/40). The cat is at level 1
// (damage 10 in the shipped level table).
class SkillKitTest : public items_test::ItemKitTest {
protected:
    void SetUp() override;

    // A zone of items (ItemJson objects) moved onto the "Item" layer, pieces included.
    ItemInZone* LoadItems(const std::string& itemsJson);
    // An item whose own trigger box stands a little proud of its pieces, so a ray meets the
    // item before any piece.
    static std::string ProudItemJson(const std::string& id, int level, const std::string& tier, int pieces,
                                     const std::string& position);
    // An empty object standing at `at`, turned `yaw` degrees about up.
    engine::Transform* Point(const std::string& name, const engine::Vector3& at, float yaw = 0.f);
    // A static box on "Ground" (a wall when tall).
    engine::GameObject* Wall(const engine::Vector3& at, const engine::Vector3& size);
    // How many sounds of that clip name started.
    int SoundCount(const std::string& clip) const;
    // Active copies of an effect template in the effect pool's holder.
    int ActiveEffects(const std::string& name) const;

    PlayerSkillData* tuning_ = nullptr;
};

}  // namespace skills_test
