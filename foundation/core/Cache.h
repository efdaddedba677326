#pragma once

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class IHit;
class Item;
class Player;

// Per-collider look-ups for physics paths: each collider costs one component look-up for the
// whole run. Entries, null ones included, are never pruned; keys are collider ids (never reused),
// and a component destroyed since reads as null. The maps live with the current engine.
class Cache {
public:
    static IHit* GetIHit(engine::Collider* collider);
    // The cat on the collider's object, or null.
    static Player* GetPlayer(engine::Collider* collider);
    static engine::Rigidbody* GetRigidbodyFromCollider(engine::Collider* collider);
    static Item* GetItem(engine::Collider* collider);
};
