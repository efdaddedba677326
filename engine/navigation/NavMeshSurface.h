#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

class GameObject;

// A navigation mesh over the static colliders of `layerMask` inside the box `center`/`size`
// (in the surface's space, axis-aligned). Its mesh serves from its enable until it is
// disabled or it or an ancestor is marked for destruction. The mesh comes from `navMeshData`
// (baked offline by `game --bake-navmesh`); without a usable file it is baked in memory at
// first use. A surface on a template names in `bakeScene` the scene whose colliders it is
// baked from, besides its own.
class NavMeshSurface : public Behaviour {
public:
    Ref<NavMeshData> navMeshData;
    Vector3 center;
    Vector3 size{10.f, 10.f, 10.f};
    int layerMask = -1;
    NavMeshBuildSettings settings;
    std::string bakeScene;

    bool IsServing() const;
    // The bake volume in world space.
    Bounds WorldVolume() const;

    // Bakes this surface. `bakeRoots` are the objects of the scene it is baked from (its own
    // scene, or `bakeScene`); null takes them from its own scene, or reads `bakeScene` inert.
    bool Bake(NavMeshData& out, std::string& error, const std::vector<GameObject*>* bakeRoots = nullptr) const;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal: the data to serve, baked in memory when there is no usable file.
    NavMeshData* EnsureData();
    // Warns once when the surface no longer stands where its mesh was baked.
    void CheckPose(const NavMeshData& data);

private:
    uint64_t instanceId_ = 0;
    bool poseWarned_ = false;
    NavMeshData memoryData_;  // used when no asset is set
};

}  // namespace engine
