#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "gameplay/vfx/VFXType.h"

namespace engine {
class GameObject;
}

// One authored pool: `size` copies of `prefab` under `tag`.
struct VFXPool {
    std::string itemDescription;
    VFXType tag = VFXType::Grenade;
    engine::Ref<engine::GameObject> prefab;
    int size = 0;

    void VisitFields(engine::FieldVisitor& v);
};

// Pre-made effect copies handed out in turn, whether or not their last effect has finished.
class VFXPooler : public engine::Behaviour {
public:
    std::vector<VFXPool> pools;
    // Empty until prepared.
    std::optional<std::map<VFXType, std::deque<engine::Ref<engine::GameObject>>>> poolDictionary;

    // Builds one pool per frame; the pooler counts as prepared once this returns.
    engine::Task<void> Init();
    bool prepared() const { return prepared_; }

    engine::GameObject* spawnFromPool(VFXType tag, const engine::Vector3& position);
    engine::GameObject* spawnFromPool(VFXType tag, const engine::Vector3& position, const engine::Quaternion& rotation);
    engine::GameObject* spawnFromPoolWithRotation(VFXType tag, const engine::Vector3& position,
                                                  const engine::Quaternion& rotation);
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::GameObject* Spawn(VFXType tag, const engine::Vector3& position, const engine::Quaternion* rotation);
    bool prepared_ = false;
};
