#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

class GameObject;
class NavMeshData;

// World-space input of a bake: the triangles of the static colliders and the area boxes.
struct NavMeshSource {
    struct Volume {
        float corners[4][2];  // x, z of the box's footprint
        float yMin = 0.f, yMax = 0.f;
        int area = 1;
    };
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle
    std::vector<Volume> volumes;

    size_t triangleCount() const { return tris.size() / 3; }
};

// Recast over the static colliders of a hierarchy. The same input gives the same bytes.
class NavMeshBuilder {
public:
    // Adds the colliders of `root` and its descendants that a bake uses: on a layer of
    // `layerMask`, not triggers, with no body on them or above, enabled on objects active by
    // their authored flags, touching `volume`; and every enabled modifier volume.
    static void Collect(const GameObject& root, const Bounds& volume, int layerMask, NavMeshSource& out);
    static uint64_t HashInput(const NavMeshSource& source, const NavMeshBuildSettings& settings, const Bounds& volume,
                              const Vector3& position, const Quaternion& rotation);
    // Fills `out` (settings, hash, pose, bounds, tiles). False with the reason on bad settings
    // or a failed Recast step; an input with nothing walkable gives a mesh with no tiles.
    static bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings, const Bounds& volume,
                      const Vector3& position, const Quaternion& rotation, NavMeshData& out, std::string& error);
};

}  // namespace engine
