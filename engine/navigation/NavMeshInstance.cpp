/*
 * Holds the Detour objects of one surface and answers nearest-point queries on them. EnsureReady
 * asks the owner for its data and lets Load build the mesh and query; success or failure is
 * remembered, so later calls return at once. FindNearest works on that query, while the crowd is
 * built from the mesh when first asked for. Area masks become Detour polygon filters, cached in
 * one list for queries and in another for the crowd's slots.
 */
#include "engine/navigation/NavMeshInstance.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {
namespace {

constexpr float kFirstRadius = 2.f;
constexpr int kQueryNodes = 2048;

// Keeps the polygon closest to a point among those a box query visits.
struct ClosestCollector : dtPolyQuery {
    // `query` and `p` must be set before the collector is passed to a query.
    const dtNavMeshQuery* query = nullptr;
    float p[3] = {0, 0, 0};
    // Starts as the square of the search limit and shrinks to the best distance found. The
    // comparison is strict, so a point exactly at the limit is not taken.
    float bestSq = 0.f;
    dtPolyRef best = 0;
    float bestPoint[3] = {0, 0, 0};
    unsigned char bestArea = 0;

    // Detour may call this several times for one query, a batch of polygons each time; the best so
    // far carries over between calls.
    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float c[3];
            bool over = false;
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], p, c, &over))) continue;
            float d = dtVdistSqr(p, c);
            if (d < bestSq) {
                bestSq = d;
                best = refs[i];
                dtVcopy(bestPoint, c);
                bestArea = polys[i]->getArea();
            }
        }
    }
};

}  // namespace

NavMeshInstance::NavMeshInstance(uint64_t id, uint64_t order, NavMeshSurface* owner)
    : id_(id), order_(order), owner_(owner) {}

// The crowd and the query point into the mesh, so the mesh goes last. Detour's free functions
// accept null, which covers parts that were never made.
NavMeshInstance::~NavMeshInstance() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMeshInstance::IsServing() const {
    NavMeshSurface* s = owner_.Get();
    return s && s->IsServing();
}

// A failed load is remembered, since otherwise each query would try the load, and perhaps a whole
// bake, again. A missing owner returns false without being remembered as a failure.
bool NavMeshInstance::EnsureReady() {
    if (ready_) return true;
    if (failed_) return false;
    NavMeshSurface* s = owner_.Get();
    if (!s) return false;
    NavMeshData* data = s->EnsureData();
    std::string error;
    if (!data || !Load(*data, error)) {
        failed_ = true;
        // The text is empty when EnsureData returned null; a failed bake has already been logged
        // there.
        if (!error.empty()) Log::Error("NavMeshSurface '{}': the mesh cannot be loaded: {}", s->gameObject()->name(), error);
        return false;
    }
    ready_ = true;
    s->CheckPose(*data);
    return true;
}

bool NavMeshInstance::Load(const NavMeshData& data, std::string& error) {
    settings_ = data.settings;
    boundsMin_ = data.boundsMin;
    boundsMax_ = data.boundsMax;
    // The instance still counts as ready, but with mesh and query null FindNearest returns false
    // and crowd() returns null.
    if (data.tiles.empty()) return true;  // nothing walkable: a mesh that finds nothing
    if (data.tiles.size() != 1) {
        error = "only meshes of one tile are supported";
        return false;
    }
    const auto& tile = data.tiles.front();
    // DT_TILE_FREE_DATA makes the mesh free the tile with Detour's allocator, so it needs its own
    // copy; the vector in `data` stays untouched.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(copy, tile.data(), tile.size());
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        if (mesh_) dtFreeNavMesh(mesh_);
        else dtFree(copy);
        mesh_ = nullptr;
        error = "the tile is not a Detour tile of this version";
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        error = "out of memory for the query";
        return false;
    }
    // The tile's own bounds are tighter than the bake volume.
    if (const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh_)->getTile(0); t && t->header) {
        // FindNearest clamps its boxes to these bounds and uses them to tell when a box holds the
        // whole mesh, so tighter values end the search sooner.
        boundsMin_ = {t->header->bmin[0], t->header->bmin[1], t->header->bmin[2]};
        boundsMax_ = {t->header->bmax[0], t->header->bmax[1], t->header->bmax[2]};
    }
    return true;
}

bool NavMeshInstance::FindNearest(const Vector3& p, float maxDistance, int areaMask, Nearest& out) const {
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!query_ || !(maxDistance >= 0.f)) return false;
    const dtQueryFilter& filter = QueryFilter(areaMask);
    ClosestCollector col;
    col.query = query_;
    col.p[0] = p.x, col.p[1] = p.y, col.p[2] = p.z;
    // Boxes grow until the nearest point found lies within the box's inner sphere, which
    // makes it the nearest of the whole mesh; the box never reaches past the mesh's bounds.
    float r = std::min(maxDistance, kFirstRadius);
    for (;;) {
        float lo[3], hi[3];
        const float pc[3] = {p.x, p.y, p.z};
        const float mn[3] = {boundsMin_.x, boundsMin_.y, boundsMin_.z};
        const float mx[3] = {boundsMax_.x, boundsMax_.y, boundsMax_.z};
        bool covers = true, empty = false;
        for (int i = 0; i < 3; ++i) {
            // The margin of 1 keeps polygons on the very edge of the mesh inside the box.
            lo[i] = std::max(pc[i] - r, mn[i] - 1.f);
            hi[i] = std::min(pc[i] + r, mx[i] + 1.f);
            // The box has not reached the mesh on this axis. With p.x at -10 and a mesh from 0 to
            // 50, r = 2 gives lo -1 and hi -8, r = 8 gives -1 and -2, both empty; r = 32 gives -1
            // to 22 and is searched.
            if (lo[i] > hi[i]) empty = true;
            if (pc[i] - r > mn[i] - 1.f || pc[i] + r < mx[i] + 1.f) covers = false;
        }
        if (!empty) {
            float center[3], ext[3];
            for (int i = 0; i < 3; ++i) {
                center[i] = 0.5f * (lo[i] + hi[i]);
                ext[i] = 0.5f * (hi[i] - lo[i]);
            }
            // A box that holds the whole mesh may answer with anything up to the limit.
            float limit = covers ? maxDistance : r;
            col.bestSq = std::isfinite(limit) ? limit * limit : Mathf::Infinity;
            // Limit and best are reset each round, as the larger box visits the earlier polygons
            // again.
            col.best = 0;
            query_->queryPolygons(center, ext, &filter, &col);
            if (col.best) {
                out.ref = col.best;
                out.point = {col.bestPoint[0], col.bestPoint[1], col.bestPoint[2]};
                out.distance = std::sqrt(col.bestSq);
                out.area = col.bestArea;
                return true;
            }
        }
        // Past this point a larger box could add nothing: it already holds the mesh or has reached
        // the caller's limit.
        if (covers || r >= maxDistance) return false;
        // With a limit of 10 the radii are 2, 8, 10.
        r = std::min(maxDistance, r * 4.f);
    }
}

// Filters are held by pointer, so a returned reference stays valid when the list grows.
const dtQueryFilter& NavMeshInstance::QueryFilter(int areaMask) const {
    for (auto& f : queryFilters_)
        if (f.first == areaMask) return *f.second;
    auto filter = std::make_unique<dtQueryFilter>();
    // Detour's polygon flags have 16 bits, and a polygon passes when it shares a bit with the
    // mask. A mask of -1 becomes 0xffff and accepts any polygon with a flag set.
    filter->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter->setExcludeFlags(0);
    queryFilters_.emplace_back(areaMask, std::move(filter));
    return *queryFilters_.back().second;
}

// Null without a mesh. A failed creation is undone and not remembered, so the next call tries
// again.
dtCrowd* NavMeshInstance::crowd() {
    if (crowd_ || !mesh_) return crowd_;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_)) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        Log::Error("NavMeshSurface: out of memory for the crowd");
        return nullptr;
    }
    // Slot numbers belong to one crowd's filters, so a new crowd starts with an empty table.
    filterMasks_.clear();
    return crowd_;
}

// The index of a mask in the table is also its filter slot in the crowd, so entries must not be
// reordered or removed while the crowd lives. Call crowd() first: without a crowd the answer is 0
// and nothing is registered.
int NavMeshInstance::CrowdFilter(int areaMask) {
    if (!crowd_) return 0;
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == areaMask) return static_cast<int>(i);
    // With the slots used up, a new mask shares slot 0 and so gets the filter of the first mask
    // registered.
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    int slot = static_cast<int>(filterMasks_.size());
    filterMasks_.push_back(areaMask);
    dtQueryFilter* f = crowd_->getEditableFilter(slot);
    f->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f->setExcludeFlags(0);
    return slot;
}

}  // namespace engine
