#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/pools/GameUnit.h"

// A dropped treasure chest: it falls under gravity and rests where it lands.
class Chest : public GameUnit {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> vfx_ChestFall;    // shown when it starts falling
    engine::Ref<engine::GameObject> vfx_UnlockChest;  // shown when it goes away

    // Dynamic with gravity, and the falling effect at its place.
    void OnInit();
    // Back to its pool, the inactive event with its kind, and the unlock effect at its place.
    void OnDespawn() override;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& v) override;
};
