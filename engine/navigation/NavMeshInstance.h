#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
typedef unsigned int dtPolyRef;

namespace engine {

class NavMeshSurface;
class NavMeshData;

// A polygon point found on one mesh.
struct NavMeshInstanceNearest {
    dtPolyRef ref = 0;
    Vector3 point;
    float distance = 0.f;
    unsigned char area = 0;
};

// One serving mesh at run time: the Detour mesh of an enabled surface, its query object and,
// once an agent binds to it, its crowd. Owned by the navigation system.
class NavMeshInstance {
public:
    static constexpr int kMaxAgents = 256;
    static constexpr float kMaxAgentRadius = 4.f;

    NavMeshInstance(uint64_t id, uint64_t order, NavMeshSurface* owner);
    ~NavMeshInstance();
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;

    uint64_t id() const { return id_; }
    // Larger for meshes added later.
    uint64_t order() const { return order_; }
    NavMeshSurface* owner() const { return owner_.Get(); }
    // The surface is enabled and neither it nor an ancestor is marked for destruction.
    bool IsServing() const;
    // Loads the surface's data, baking it first when it has none; false when there is no mesh.
    bool EnsureReady();
    bool ready() const { return ready_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

    using Nearest = NavMeshInstanceNearest;
    // The nearest polygon point of the mask within `maxDistance` (infinite allowed).
    bool FindNearest(const Vector3& p, float maxDistance, int areaMask, Nearest& out) const;

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    // Made on first use.
    dtCrowd* crowd();
    dtCrowd* crowdIfAny() const { return crowd_; }
    // The crowd's filter slot for an area mask (slots are shared by agents with the same mask).
    int CrowdFilter(int areaMask);
    // A query filter of the mask, kept for the next query.
    const dtQueryFilter& QueryFilter(int areaMask) const;

private:
    bool Load(const NavMeshData& data, std::string& error);

    uint64_t id_, order_;
    Ref<NavMeshSurface> owner_;
    bool ready_ = false;
    bool failed_ = false;
    NavMeshBuildSettings settings_;
    Vector3 boundsMin_, boundsMax_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<int> filterMasks_;
    mutable std::vector<std::pair<int, std::unique_ptr<dtQueryFilter>>> queryFilters_;
};

}  // namespace engine
