/*
 * Finds the component that belongs to a collider and remembers the answer under the collider's
 * instance id. The four getters share one engine module with a map each: a known id is answered
 * from its map, and a new one triggers the look-up and stores the result. A null collider gives
 * null without touching the maps.
 */
#include "foundation/core/Cache.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/items/IHit.h"
#include "gameplay/items/Item.h"
#include "gameplay/player/Player.h"

namespace {

struct CacheMaps final : engine::EngineModule {
    explicit CacheMaps(engine::Engine&) {}
    // Hits are held as the component behind the interface, and GetIHit casts back on each read.
    std::unordered_map<uint64_t, engine::Ref<engine::Component>> ihits;
    std::unordered_map<uint64_t, engine::Ref<engine::Rigidbody>> rigidDict;
    std::unordered_map<uint64_t, engine::Ref<Item>> items;
    std::unordered_map<uint64_t, engine::Ref<Player>> players;
};

CacheMaps& Maps() { return engine::Engine::Current().Module<CacheMaps>(); }

}  // namespace

IHit* Cache::GetIHit(engine::Collider* collider) {
    if (!collider) return nullptr;
    auto& map = Maps().ihits;
    auto it = map.find(collider->GetInstanceID());
    if (it == map.end()) {
        IHit* hit = collider->gameObject()->GetComponent<IHit>();
        // A failed look-up is stored as a null reference, so a component added to the object later
        // is not found through this collider.
        it = map.emplace(collider->GetInstanceID(), engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(hit)))
                 .first;
    }
    return dynamic_cast<IHit*>(it->second.Get());
}

engine::Rigidbody* Cache::GetRigidbodyFromCollider(engine::Collider* collider) {
    if (!collider) return nullptr;
    auto& map = Maps().rigidDict;
    auto it = map.find(collider->GetInstanceID());
    // Asks the collider for its attached body, where the other getters search the collider's own
    // object for a component.
    if (it == map.end()) it = map.emplace(collider->GetInstanceID(), collider->attachedRigidbody()).first;
    return it->second.Get();
}

Item* Cache::GetItem(engine::Collider* collider) {
    if (!collider) return nullptr;
    auto& map = Maps().items;
    auto it = map.find(collider->GetInstanceID());
    if (it == map.end()) it = map.emplace(collider->GetInstanceID(), collider->gameObject()->GetComponent<Item>()).first;
    return it->second.Get();
}

Player* Cache::GetPlayer(engine::Collider* collider) {
    if (!collider) return nullptr;
    auto& map = Maps().players;
    auto it = map.find(collider->GetInstanceID());
    if (it == map.end())
        it = map.emplace(collider->GetInstanceID(), collider->gameObject()->GetComponent<Player>()).first;
    return it->second.Get();
}
