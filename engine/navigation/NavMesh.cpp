/*
 * Answers nearest-point and path queries by picking one NavMeshInstance and running Detour on its
 * mesh. SamplePosition leaves the pick to the system, while CalculatePath picks for itself because
 * its search distance differs from mesh to mesh. Both reset their output before anything can fail,
 * so a false return never leaves old results behind.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {
namespace {

// Sizes the stack buffer for findPath. A corridor that does not fit ends short of the target
// polygon and is reported as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;

// Uses the first three vertices only. A bad reference, or a polygon with fewer than three vertices
// such as an off-mesh link, gives up.
Vector3 PolyNormal(const dtNavMesh* mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly)) || poly->vertCount < 3) return Vector3::up();
    const float* a = &tile->verts[poly->verts[0] * 3];
    const float* b = &tile->verts[poly->verts[1] * 3];
    const float* c = &tile->verts[poly->verts[2] * 3];
    Vector3 n = Vector3::Cross(Vector3{c[0] - a[0], c[1] - a[1], c[2] - a[2]}, Vector3{b[0] - a[0], b[1] - a[1], b[2] - a[2]});
    // Makes the result point upwards whichever way the polygon is wound.
    if (n.y < 0.f) n = n * -1.f;
    return n.sqrMagnitude() > 0.f ? n.normalized() : Vector3::up();
}

}  // namespace

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    auto* sys = NavMeshSystem::Find();
    if (!sys) return false;
    NavMeshInstance::Nearest n;
    NavMeshInstance* inst = sys->Nearest(sourcePosition, maxDistance, areaMask, n);
    if (!inst) return false;
    hit.position = n.point;
    hit.distance = n.distance;
    hit.mask = 1 << n.area;
    hit.normal = PolyNormal(inst->mesh(), n.ref);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    path.corners_.clear();
    path.status_ = NavMeshPathStatus::PathInvalid;
    auto* sys = NavMeshSystem::Find();
    if (!sys) return false;
    // The start decides the mesh; the snap distance is that of the mesh's own agent.
    NavMeshInstance::Nearest start;
    NavMeshInstance* inst = nullptr;
    std::vector<std::pair<NavMeshInstance*, NavMeshInstance::Nearest>> found;
    for (NavMeshInstance* i : sys->Serving()) {
        NavMeshInstance::Nearest n;
        // Each mesh must be ready before it is searched, so the order of these tests matters.
        if (i->EnsureReady() && i->FindNearest(from, i->settings().agentHeight, areaMask, n)) found.push_back({i, n});
    }
    float nearest = Mathf::Infinity;
    for (auto& f : found) nearest = std::min(nearest, f.second.distance);
    // The loop runs on without a break so that the last match wins. With distances 0.02, 0.30 and
    // 0.05 the limit is 0.07, and the third mesh is taken.
    for (auto& f : found)
        if (f.second.distance <= nearest + kOverlapTolerance) inst = f.first, start = f.second;
    if (!inst) return false;
    bool partial = false;
    NavMeshInstance::Nearest end;
    if (!inst->FindNearest(to, inst->settings().agentHeight, areaMask, end)) {
        // Second try without a distance limit, so a far target still gives a path towards it.
        if (!inst->FindNearest(to, Mathf::Infinity, areaMask, end)) return false;
        partial = true;
    }
    const dtQueryFilter& filter = inst->QueryFilter(areaMask);
    const float sp[3] = {start.point.x, start.point.y, start.point.z};
    float ep[3] = {end.point.x, end.point.y, end.point.z};
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = inst->query()->findPath(start.ref, end.ref, sp, ep, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // The search stopped elsewhere, so the end moves to the point of the last polygon nearest the
    // target; otherwise the corners would aim outside the corridor.
    if (polys[npolys - 1] != end.ref) {
        partial = true;
        float c[3];
        if (dtStatusSucceed(inst->query()->closestPointOnPoly(polys[npolys - 1], ep, c, nullptr))) dtVcopy(ep, c);
    }
    float straight[kMaxCorners * 3];
    int ncorners = 0;
    st = inst->query()->findStraightPath(sp, ep, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxCorners);
    if (dtStatusFailed(st) || ncorners == 0) return false;
    for (int i = 0; i < ncorners; ++i) path.corners_.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

int NavMesh::GetAreaFromName(std::string_view name) {
    if (name == "Walkable") return 0;
    if (name == "Not Walkable") return 1;
    return -1;
}

}  // namespace engine
