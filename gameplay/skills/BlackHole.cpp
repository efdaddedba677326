/*
 * Runs a timed area pull. OnInit starts a coroutine that calls Pull at an interval and schedules
 * DisableObject, which ends the hole. Pull applies force to item bodies and, on its first pass
 * only, fills disableItem; DisableObject later reads that list to choose the items that die.
 * firstTimeAddObject separates the first pass from the later ones, so OnInit sets it before the
 * coroutine starts.
 */
#include "gameplay/skills/BlackHole.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "foundation/core/Cache.h"
#include "gameplay/items/ExplosionForce.h"
#include "gameplay/items/Item.h"
#include "gameplay/skills/SkillHit.h"

ENGINE_REGISTER_TYPE(BlackHole, GameUnit, "BlackHole");
ENGINE_REGISTER_METHOD(BlackHole, DisableObject);

namespace {
// The item an item piece's body belongs to, or null.
Item* ItemOfBody(engine::Rigidbody* rb) { return rb ? rb->GetComponentInParent<Item>(true) : nullptr; }
}  // namespace

void BlackHole::OnInit() {
    if (ExplosionForce* force = explosionForce.Get()) force->SetRadius(playerSkillData ? playerSkillData->blackHoleRadius : 0.f);
    firstTimeAddObject = true;
    // A loop left over from an earlier set-up is stopped first, so that two loops do not pull side
    // by side.
    if (blackHoleRoutine.IsRunning()) StopCoroutine(blackHoleRoutine);
    blackHoleRoutine = StartCoroutine(PullLoop());
    Invoke("DisableObject", playerSkillData ? playerSkillData->blackHoleTimeDisable : 0.f);
}

engine::Routine BlackHole::PullLoop() {
    for (;;) {
        Pull();
        // From here on, items that drift into range are still pulled but no longer added to
        // disableItem.
        firstTimeAddObject = false;
        co_await engine::WaitForSeconds(playerSkillData ? playerSkillData->blackHoleCheckInterval : 0.1f);
    }
}

void BlackHole::Pull() {
    const float radius = playerSkillData ? playerSkillData->blackHoleRadius : 0.f;
    const engine::Vector3 centre = transform()->position();
    const int level = skill_hit::CatLevel();
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius, layerMask)) {
        engine::Rigidbody* rb = Cache::GetRigidbodyFromCollider(c);
        Item* item = ItemOfBody(rb);
        if (!item) continue;
        // Several colliders can lead to the same item, so the search keeps one entry for each.
        // This happens before the level check: items that are too high are listed too, and
        // DisableObject compares levels again.
        if (firstTimeAddObject &&
            std::none_of(disableItem.begin(), disableItem.end(), [item](auto& r) { return r.Get() == item; }))
            disableItem.emplace_back(item);
        if (level < item->GetLevelRequired()) continue;
        // A kinematic body does not respond to forces, so this switch has to come before the push.
        rb->SetUseGravity(true);
        rb->SetIsKinematic(false);
        const engine::Vector3 at = rb->position();
        // The direction is not normalised, so its length cancels the division: at distance 4 the
        // force is 4 x 125 = 500, and it stays 500 at any distance from 1 up. Closer in, the floor
        // of 1 makes it fade, for example to 250 at 0.5, and avoids a division by zero at the
        // centre.
        addForceToRigid(rb, centre - at, std::max(engine::Vector3::Distance(at, centre), 1.f));
    }
}

void BlackHole::addForceToRigid(engine::Rigidbody* rb, const engine::Vector3& direction, float distance) {
    if (rb) rb->AddForce(direction * (1500.f / distance / 3.f), engine::ForceMode::Force);
}

void BlackHole::DisableObject() {
    if (ExplosionForce* force = explosionForce.Get()) force->Explosion();
    const int level = skill_hit::CatLevel();
    // The loop walks a copy, so a change to disableItem during OnDie cannot invalidate its
    // iterators.
    for (auto& ref : std::vector<engine::Ref<Item>>(disableItem))
        if (Item* item = ref.Get(); item && item->GetLevelRequired() <= level) item->OnDie(false);
    disableItem.clear();
    if (blackHoleRoutine.IsRunning()) StopCoroutine(blackHoleRoutine);
    blackHoleRoutine = {};
    OnDespawn();
}

void BlackHole::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || other->CompareTag("Player")) return;
    if (!ItemOfBody(collision.rigidbody)) return;
    other->SetActive(false);
}

void BlackHole::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
    v.Field("layerMask", layerMask);
    v.Field("explosionForce", explosionForce);
    v.Field("disableItem", disableItem);
    v.Field("firstTimeAddObject", firstTimeAddObject);
}
