#include "gameplay/bots/MoveZone.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/MathFormat.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "gameplay/bots/MoveZoneDrawRectangle.h"

ENGINE_REGISTER_TYPE(MoveZone, engine::Behaviour, "MoveZone");
ENGINE_REGISTER_METHOD(MoveZone, LoadMoveZone);

namespace {
constexpr int kWalkableMask = 1;
}

void MoveZone::Awake() { MoveZoneDrawRectangle::HideCornerRenderers(moveZoneMinPoint, moveZoneMaxPoint); }

engine::Vector3 MoveZone::Draw(float y) const {
    // Both corners start at the zone's own position: with one unset, the rectangle spans from the
    // zone to the other corner; with both unset, it shrinks to a single point.
    engine::Vector3 a = transform()->position(), b = a;
    if (engine::Transform* t = moveZoneMinPoint.Get()) a = t->position();
    else engine::Log::Error("MoveZone '{}': moveZoneMinPoint is not set; the zone's own position stands in", gameObject()->name());
    if (engine::Transform* t = moveZoneMaxPoint.Get()) b = t->position();
    else engine::Log::Error("MoveZone '{}': moveZoneMaxPoint is not set; the zone's own position stands in", gameObject()->name());
    return DrawBetween(a, b, y);
}

// The corners' heights are ignored and each axis is ordered on its own: (8, 0, 1) and (2, 0, 5)
// give x from 2 to 8 and z from 1 to 5.
engine::Vector3 MoveZone::DrawBetween(const engine::Vector3& a, const engine::Vector3& b, float y) {
    // The engine's float range gives its first bound when the bounds are reversed, so order them.
    float x = engine::Random::Range(std::min(a.x, b.x), std::max(a.x, b.x));
    float z = engine::Random::Range(std::min(a.z, b.z), std::max(a.z, b.z));
    return {x, y, z};
}

engine::Vector3 MoveZone::GetRandomPointInZone(float yPosition) {
    // yPosition serves twice: as the height the mesh search starts from and as the height of the
    // result.
    return OnMeshAt(Draw(yPosition), yPosition, "MoveZone '" + gameObject()->name() + "'");
}

engine::Vector3 MoveZone::RandomPointBetween(const engine::Vector3& a, const engine::Vector3& b, float yPosition,
                                             const std::string& owner) {
    return OnMeshAt(DrawBetween(a, b, yPosition), yPosition, owner);
}

engine::Vector3 MoveZone::OnMeshAt(const engine::Vector3& drawn, float yPosition, const std::string& owner) {
    engine::NavMeshHit hit;
    // The search has no distance limit, so the point can end up outside the rectangle when the
    // nearest walkable mesh lies there.
    if (!engine::NavMesh::SamplePosition(drawn, hit, engine::Mathf::Infinity, kWalkableMask)) {
        engine::Log::Warning("{}: no walkable navigation mesh to sample; the drawn point {} is used as it is", owner,
                             fmt::format("{}", drawn));
        return drawn;
    }
    // A hit at (3, 0.4, 7) with yPosition 0.1 gives (3, 0.1, 7), which need not lie on the mesh
    // surface.
    return {hit.position.x, yPosition, hit.position.z};
}

engine::Vector3 MoveZone::RandomPoint() {
    engine::Vector3 drawn = Draw(0.f);
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(drawn, hit, engine::Mathf::Infinity, kWalkableMask)) {
        engine::Log::Warning("MoveZone '{}': no walkable navigation mesh to sample; the drawn point {} is used as it is",
                             gameObject()->name(), fmt::format("{}", drawn));
        return drawn;
    }
    return hit.position;
}

void MoveZone::LoadMoveZone() { MoveZoneDrawRectangle::LoadCorners(*this, "MoveZone", moveZoneMinPoint, moveZoneMaxPoint); }

void MoveZone::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("moveZoneMinPoint", moveZoneMinPoint);
    v.Field("moveZoneMaxPoint", moveZoneMaxPoint);
    v.Field("sitPoint", sitPoint);
}
