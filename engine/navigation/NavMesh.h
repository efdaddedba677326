#pragma once
#include <string_view>

#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

// Queries over the meshes that serve now. Area 0 is "Walkable" (mask 1), area 1 "Not Walkable"
// (mask 2); a mask selects the polygons a query may use. Where several meshes offer a point
// within 0.05 of the nearest one, the mesh added last wins (an area over the mesh it was
// baked from).
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr float kOverlapTolerance = 0.05f;

    // The nearest mesh point within `maxDistance` (Mathf::Infinity: no limit).
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // The corners from `sourcePosition` to `targetPosition` on the mesh under the start. The
    // ends snap to the mesh within the mesh's agent height; a target beyond that, or one the
    // mask cannot reach, gives a partial path. False and an invalid path when the start is off
    // every mesh.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    // "Walkable" 0, "Not Walkable" 1, else -1.
    static int GetAreaFromName(std::string_view name);
};

}  // namespace engine
