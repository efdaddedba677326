/*
 * Drags nearby item pieces around during physics steps and kills the remembered items when its
 * time is up. OnInit prepares the first scan and schedules DisableObject; FixedUpdate selects the
 * pieces and AddForceToRigid moves them. disableItem links the two ends: the first scan fills it,
 * and DisableObject uses and empties it.
 */
#include "gameplay/skills/Tornado.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/core/Cache.h"
#include "gameplay/items/ExplosionForce.h"
#include "gameplay/items/Item.h"
#include "gameplay/skills/SkillHit.h"

ENGINE_REGISTER_TYPE(Tornado, GameUnit, "Tornado");
// OnInit schedules this method by name, so the two names must stay equal.
ENGINE_REGISTER_METHOD(Tornado, DisableObject);

void Tornado::OnInit() {
    // The first scan clears this flag. Without the reset a reused tornado would remember no items
    // on its next cast.
    firstTimeAddObject = true;
    if (ExplosionForce* force = explosionForce.Get()) force->SetRadius(playerSkillData ? playerSkillData->tornadoRadius : 0.f);
    Invoke("DisableObject", playerSkillData ? playerSkillData->tornadoTimeDisable : 0.f);
}

void Tornado::FixedUpdate() {
    if (engine::Rigidbody* own = rb.Get()) own->SetVelocity(direction);
    if ((engine::Time::frameCount() & 1) != 0) return;

    // The horizontal direction at right angles to the travel: (0,0,1) gives (1,0,0). A zero or
    // vertical direction has none, so the length is tested before normalizing and the tangent
    // stays zero.
    engine::Vector3 tangent = engine::Vector3::Cross(engine::Vector3::up(), direction);
    tangent = tangent.magnitude() > 1e-5f ? tangent.normalized() : engine::Vector3::zero();
    const engine::Vector3 centre = transform()->position();
    const float radius = playerSkillData ? playerSkillData->tornadoRadius : 0.f;
    const int level = skill_hit::CatLevel();
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius, layerMask)) {
        engine::Rigidbody* body = Cache::GetRigidbodyFromCollider(c);
        Item* item = body ? body->GetComponentInParent<Item>(true) : nullptr;
        if (!item || level < item->GetLevelRequired()) continue;
        const engine::Vector3 at = body->position();
        // Horizontal and deliberately left at full length, because AddForceToRigid divides by the
        // distance itself.
        const engine::Vector3 forceDirection{centre.x - at.x, 0.f, centre.z - at.z};
        // Both distances are held at 1 or more, which keeps the pull's division finite for a piece
        // at the centre.
        const float distance = std::max(engine::Vector3::Distance(at, centre), 1.f);
        const float distanceY = std::max(std::fabs(at.y - centre.y), 1.f);
        body->SetUseGravity(true);
        // A kinematic body ignores forces, so this must come before AddForceToRigid.
        body->SetIsKinematic(false);
        AddForceToRigid(body, forceDirection, distance, tangent, distanceY);
        // An item with several pieces turns up once per collider; the search keeps it in the list
        // once.
        if (firstTimeAddObject &&
            std::none_of(disableItem.begin(), disableItem.end(), [item](auto& r) { return r.Get() == item; }))
            disableItem.emplace_back(item);
    }
    // Cleared even after a scan that found nothing, so items arriving later are pulled but not
    // remembered.
    firstTimeAddObject = false;
}

void Tornado::AddForceToRigid(engine::Rigidbody* targetRb, const engine::Vector3& forceDirection, float distance,
                              const engine::Vector3& tangentDirection, float distanceY) {
    if (!targetRb) return;
    const float vortex = playerSkillData ? playerSkillData->tornadoVortexStrength : 0.f;
    const float swirl = playerSkillData ? playerSkillData->tornadoSwirlStrength : 0.f;
    const float mass = targetRb->mass();
    const float kick = engine::Random::Range(-100.f, 150.f);
    // Multiplied by the offset, this gives a nearly even pull beyond 1 unit: with vortex 100, mass
    // 2 and a level offset of 4 the force is 4 * 100 / 4 / 2 = 50. At offset 0.5 the clamp to 1
    // makes it 25.
    const float pull = vortex / distance / mass;
    targetRb->AddForce(forceDirection * pull + engine::Vector3::up() * kick, engine::ForceMode::Force);
    // Replaces the velocity instead of adding to it. With distanceY 5, swirl 8 and mass 4 the
    // speed is 0.5 * 8 / 2 = 2; masses up to 2 all divide by 1.
    targetRb->SetVelocity(tangentDirection * (distanceY / 10.f * swirl / std::max(mass * 0.5f, 1.f)));
    const float spin = engine::Random::Range(-10.f, 10.f);
    targetRb->AddTorque({spin, spin, spin}, engine::ForceMode::Force);
}

void Tornado::DisableObject() {
    OnDespawn();
    const int level = skill_hit::CatLevel();
    // Walks a copy, so the loop stays valid even if an item's death changes disableItem. The level
    // is read afresh and tested again here.
    for (auto& ref : std::vector<engine::Ref<Item>>(disableItem))
        if (Item* item = ref.Get(); item && item->GetLevelRequired() <= level) item->OnDie(false);
    disableItem.clear();
    if (ExplosionForce* force = explosionForce.Get()) force->Explosion();
    GameSFXManager::PlaySFXByType(SFXType::SFX_AttackTornado_Ex);
}

void Tornado::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
    v.Field("rb", rb);
    v.Field("explosionForce", explosionForce);
    v.Field("direction", direction);
    v.Field("changeDirectionTimer", changeDirectionTimer);
    v.Field("layerMask", layerMask);
    v.Field("disableItem", disableItem);
    v.Field("firstTimeAddObject", firstTimeAddObject);
}
