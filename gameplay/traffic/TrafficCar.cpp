/*
 * Drives one car along its waypoints and counts the losses that cars start. SetData supplies the
 * path, and each MoveAlongPath call then turns, moves and passes at most one waypoint, until
 * isStop is set. A touch by the player asks the level manager for a loss, and the count reaches
 * the run summary as "hits".
 */
#include "gameplay/traffic/TrafficCar.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "gameplay/level/LevelManager.h"

ENGINE_REGISTER_TYPE(TrafficCar, GameUnit, "TrafficCar");

namespace {

// The losses cars of one run have started.
struct CarHits final : engine::EngineModule {
    explicit CarHits(engine::Engine&) {}
    // Held in an engine module, so the count belongs to one engine rather than to the process.
    int hits = 0;
};

// The constant exists only to run the registration during static initialization; its value means
// nothing.
const bool kSummaryField = [] {
    engine::RunSummary::AddField("hits", [] { return std::to_string(TrafficCar::HitCount()); });
    return true;
}();

}  // namespace

int TrafficCar::HitCount() {
    engine::Engine* eng = engine::Engine::TryCurrent();
    if (!eng) return 0;
    const CarHits* c = eng->FindModule<CarHits>();
    return c ? c->hits : 0;
}

void TrafficCar::MoveAlongPath() {
    if (waypoints.empty()) return;
    // An index outside the path restarts at 0: start point 9 on a path of 4 would otherwise read
    // past the end.
    if (currentPoint < 0 || currentPoint >= static_cast<int>(waypoints.size())) currentPoint = 0;
    engine::Transform* target = waypoints[static_cast<size_t>(currentPoint)].Get();
    if (!target) {
        engine::Log::Warning("TrafficCar '{}': waypoint {} is gone; the car stops", gameObject()->name(), currentPoint);
        isStop = true;
        return;
    }
    engine::Transform* tf = TF();
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 t = target->position();
    const engine::Vector3 offset = t - tf->position();
    // With no direction there is nothing to turn towards, so the car keeps its rotation.
    if (offset.magnitude() > 1e-5f) {
        const engine::Vector3 d = offset.normalized();
        // The product is the share of the remaining turn made in this step: 10 * 0.02 s = 0.2, so
        // the turn slows as it nears the target heading.
        tf->SetRotation(engine::Quaternion::Slerp(tf->rotation(), engine::Quaternion::LookRotation(d), turnSpeed * dt));
    }
    // MoveTowards stops at the target, so a long frame cannot overshoot. At speed 20 and 0.02 s
    // the car moves at most 0.4.
    tf->SetPosition(engine::Vector3::MoveTowards(tf->position(), t, speed * dt));
    if (engine::Vector3::Distance(tf->position(), t) < 0.1f) {
        ++currentPoint;
        if (currentPoint >= static_cast<int>(waypoints.size())) {
            if (isLoop) currentPoint = 0;
            else {
                // The index stays on the last waypoint, so it remains valid while the car is
                // stopped.
                currentPoint = static_cast<int>(waypoints.size()) - 1;
                isStop = true;
            }
        }
    }
}

void TrafficCar::SetData(const std::vector<engine::Ref<engine::Transform>>& pathWaypoints, int startPoint) {
    waypoints = pathWaypoints;
    currentPoint = startPoint;
    isStop = false;
}

void TrafficCar::Tick() {
    if (!isStop && HasPath()) MoveAlongPath();
}

void TrafficCar::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    LevelManager* lm = LevelManager::TryGetInstance();
    if (!lm) {
        engine::Log::Error("TrafficCar '{}': no LevelManager; the hit ends nothing", gameObject()->name());
        return;
    }
    const bool before = lm->IsLossRunning();
    lm->LoseGame();
    // Counts only a loss that this call started. A second car touching the cat while that loss
    // runs finds before true and adds nothing.
    if (!before && lm->IsLossRunning()) ++engine::Engine::Current().Module<CarHits>().hits;
}

// The path and current point are not visited; they come from SetData at each spawn.
void TrafficCar::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("speed", speed);
    v.Field("turnSpeed", turnSpeed);
    v.Field("isLoop", isLoop);
    v.Field("isStop", isStop);
}
