/*
 * Runs a polling coroutine that switches the group by the distance between distanceReference and
 * the cat. OnEnable and Start both try to start it, and isChecking keeps a second loop from
 * running beside the first. OnDisable stops the loop and clears the flag, so the next enable can
 * start a new one; the objects keep their last state meanwhile.
 */
#include "gameplay/zones/DisableObjectInZoneByDistance.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"

ENGINE_REGISTER_TYPE(DisableObjectInZoneByDistance, ObjectInZone, "DisableObjectInZoneByDistance");

engine::Transform* DisableObjectInZoneByDistance::target() const {
    LevelManager* levels = LevelManager::TryGetInstance();
    ::Player* cat = levels ? levels->Player() : nullptr;
    return cat ? cat->transform() : nullptr;
}

void DisableObjectInZoneByDistance::OnEnable() { StartChecking(); }
void DisableObjectInZoneByDistance::Start() { StartChecking(); }

void DisableObjectInZoneByDistance::StartChecking() {
    // Without a reference or a cat the flag stays off, which leaves the later call from Start free
    // to try again.
    if (isChecking || !distanceReference || !target()) return;
    isChecking = true;
    routine_ = StartCoroutine(CheckDistance());
}

void DisableObjectInZoneByDistance::OnDisable() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    isChecking = false;
}

engine::Routine DisableObjectInZoneByDistance::CheckDistance() {
    while (isChecking) {
        engine::Transform* reference = distanceReference.Get();
        // Looked up on each round, since the cat may be gone or replaced after a wait; a round
        // without it changes nothing and the loop goes on.
        engine::Transform* cat = target();
        if (reference && cat) {
            const float distance = engine::Vector3::Distance(reference->position(), cat->position());
            // The limit itself counts as near: at the default 10, a distance of 10 switches the
            // group on and 10.1 switches it off.
            if (distance > disableDistance) DisableAllObject();
            else ActiveAllObject();
            engine::Log::Info("{} - Checking distance", distance);
        }
        co_await engine::WaitForSeconds(checkInterval);
    }
}

void DisableObjectInZoneByDistance::VisitFields(engine::FieldVisitor& v) {
    ObjectInZone::VisitFields(v);
    v.Field("distanceReference", distanceReference);
    v.Field("disableDistance", disableDistance);
    v.Field("checkInterval", checkInterval);
    v.Field("isChecking", isChecking);
}
