/*
 * Hands out walking points for one area by passing the request on to its move zone.
 */
#include "gameplay/bots/NavMeshController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(NavMeshController, engine::Behaviour, "NavMeshController");

engine::Vector3 NavMeshController::GetRandomPoint() {
    // Callers get a point either way; only the log tells the fallback from a real one.
    if (::MoveZone* zone = moveZone.Get()) return zone->RandomPoint();
    engine::Log::Error("NavMeshController [" + gameObject()->name() + "] has no moveZone; using the origin");
    return engine::Vector3::zero();
}

void NavMeshController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("moveZone", moveZone);
}
