/*
 * Turns a hierarchy of colliders into one Detour tile. Collect appends world-space hulls and area
 * boxes to a NavMeshSource, and Build takes that source through Recast: voxels, walkability
 * filters, erosion by the agent radius, area marking, regions, contours, polygons and detail
 * heights. The steps feed each other through RecastParts and must keep their order. Area numbers
 * travel one higher than authored until the polygons exist. The result is built in a local object
 * and handed over at the end, so a failed build leaves the caller's data as it was.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <LinearMath/btConvexHullComputer.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshModifierVolume.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Recast's area codes: 0 is solid, so our area a is stored as a + 1 until the polygons are made.
constexpr unsigned char kWalkableCode = 1;

// Walks up the parents reading each object's own flag, so one inactive ancestor rules out all
// below it. It relies on no combined active state, which suits objects that were loaded without
// running.
bool ActiveByAuthoredFlags(const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// A collider under a body can move, so it must not be frozen into the mesh. Only the object and
// its ancestors count: a body on a child does not exclude the parent's collider.
bool HasBodyOnOrAbove(const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Rigidbody>()) return true;
    return false;
}

// World-space points of a collider's shape; the hull of these is what the bake sees.
std::vector<Vector3> ShapePoints(const Collider& c) {
    const Transform& t = *c.transform();
    ShapeDesc d = c.Describe();
    std::vector<Vector3> pts;
    Vector3 scale = t.lossyScale();
    // Mirrored objects have negative scales; radii and heights need the sizes alone.
    Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float maxScale = std::max({absScale.x, absScale.y, absScale.z});
    Quaternion rot = t.rotation();
    Vector3 center = t.TransformPoint(d.center);
    // A ring of points around `axis` at `at`, for spheres and capsules.
    auto ring = [&](const Vector3& at, const Vector3& u, const Vector3& v, float r) {
        // The ring is a polygon inside the true circle, so the hull is slightly too small: with 12
        // points and radius 0.5 the middle of a side lies at 0.5 * cos(15 degrees), about 0.483.
        constexpr int kSegments = 12;
        for (int i = 0; i < kSegments; ++i) {
            float a = 2.f * Mathf::PI * static_cast<float>(i) / kSegments;
            pts.push_back(at + u * (std::cos(a) * r) + v * (std::sin(a) * r));
        }
    };
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i choose the signs, so i = 5 (binary 101) is the corner
                // +x, -y, +z.
                Vector3 corner{(i & 1) ? d.halfExtents.x : -d.halfExtents.x, (i & 2) ? d.halfExtents.y : -d.halfExtents.y,
                               (i & 4) ? d.halfExtents.z : -d.halfExtents.z};
                pts.push_back(t.TransformPoint(d.center + corner));
            }
            break;
        case ShapeDesc::Kind::Sphere:
        case ShapeDesc::Kind::Capsule: {
            // A sphere is handled as a capsule of zero length along y, which lets both share the
            // code below.
            int axis = d.kind == ShapeDesc::Kind::Sphere ? 1 : d.axis;
            Vector3 localAxis = axis == 0 ? Vector3::right() : axis == 1 ? Vector3::up() : Vector3::forward();
            // Any direction square to the axis will do: up for the x axis, right for y and z. The
            // cross product then gives the third.
            Vector3 localU = axis == 0 ? Vector3::up() : Vector3::right();
            Vector3 localV = Vector3::Cross(localAxis, localU);
            // A sphere stays round under uneven scale and takes the largest one.
            float r = d.radius * maxScale;
            if (d.kind == ShapeDesc::Kind::Capsule) {
                // A capsule's radius follows the larger scale across its axis, while its height
                // follows the scale along it.
                float other = axis == 0 ? std::max(absScale.y, absScale.z)
                                        : axis == 1 ? std::max(absScale.x, absScale.z) : std::max(absScale.x, absScale.y);
                r = d.radius * other;
            }
            float axisScale = axis == 0 ? absScale.x : axis == 1 ? absScale.y : absScale.z;
            // Distance from the centre to the centre of each cap: height 2 and radius 0.5 at scale
            // 1 give 1 - 0.5 = 0.5. A capsule shorter than its diameter is held at 0 and becomes a
            // sphere.
            float half = d.kind == ShapeDesc::Kind::Capsule ? std::max(0.f, d.height * axisScale * 0.5f - r) : 0.f;
            Vector3 ax = rot * localAxis, u = rot * localU, v = rot * localV;
            constexpr int kRings = 4;  // per hemisphere, the equator included
            for (int end = -1; end <= 1; end += 2) {
                Vector3 cap = center + ax * (half * static_cast<float>(end));
                for (int k = 0; k < kRings; ++k) {
                    // The rings sit at 0, 22.5, 45 and 67.5 degrees. The pole is added once after
                    // the loop, as a ring there would be twelve equal points. A sphere gets its
                    // equator twice, which does not change the hull.
                    float phi = 0.5f * Mathf::PI * static_cast<float>(k) / kRings;
                    ring(cap + ax * (std::sin(phi) * r * static_cast<float>(end)), u, v, std::cos(phi) * r);
                }
                pts.push_back(cap + ax * (r * static_cast<float>(end)));
            }
            break;
        }
        case ShapeDesc::Kind::Convex:
            if (d.points)
                for (const Vector3& p : *d.points) pts.push_back(t.TransformPoint(p));
            break;
    }
    return pts;
}

// Adds the outward-facing triangles of the convex hull of `pts`.
void AddHull(const std::vector<Vector3>& pts, NavMeshSource& out) {
    // Fewer than three points make no triangle; this also covers a convex shape without points and
    // keeps the division below from meeting zero.
    if (pts.size() < 3) return;
    std::vector<float> coords;
    coords.reserve(pts.size() * 3);
    Vector3 centroid;
    for (const Vector3& p : pts) {
        coords.insert(coords.end(), {p.x, p.y, p.z});
        centroid = centroid + p;
    }
    centroid = centroid * (1.f / static_cast<float>(pts.size()));
    btConvexHullComputer hull;
    // The two zeros are the shrink amounts, so the hull keeps its full size. A negative return
    // adds nothing to the source.
    if (hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(pts.size()), 0.f, 0.f) < 0) return;
    // Taken before the new vertices go in, because hull indices start at 0 for each shape: with 8
    // vertices already stored, vertex 3 of this hull becomes 11.
    const int base = static_cast<int>(out.verts.size() / 3);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& v = hull.vertices[i];
        out.verts.insert(out.verts.end(), {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())});
    }
    auto vert = [&](int i) {
        const btVector3& v = hull.vertices[i];
        return Vector3{static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
    };
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        std::vector<int> face;
        const btConvexHullComputer::Edge* e = first;
        // Follows the edges around the face until it is back at the first one; the size limit
        // keeps the walk finite.
        do {
            face.push_back(e->getSourceVertex());
            e = e->getNextEdgeOfFace();
        } while (e != first && face.size() < 1024);
        // Hull faces are convex, so a fan from the first corner covers them: corners 0, 1, 2, 3
        // give the triangles 0-1-2 and 0-2-3.
        for (size_t k = 1; k + 1 < face.size(); ++k) {
            int a = face[0], b = face[k], c = face[k + 1];
            Vector3 pa = vert(a), pb = vert(b), pc = vert(c);
            // Recast reads a triangle's upward side from cross(b - a, c - a); face it away from the centre.
            Vector3 n = Vector3::Cross(pb - pa, pc - pa);
            // The mean of the points lies within the hull, so the line from it to the triangle's
            // middle points outward. A top face wound the wrong way would look like a ceiling and
            // not be walkable.
            Vector3 outward = (pa + pb + pc) * (1.f / 3.f) - centroid;
            if (Vector3::Dot(n, outward) < 0.f) std::swap(b, c);
            out.tris.insert(out.tris.end(), {base + a, base + b, base + c});
        }
    }
}

// Compares the box around the points with the volume, and touching counts. A slanted shape may
// pass though only its box reaches in; that costs some work but adds no ground, because
// rasterising clips to the grid.
bool Overlaps(const std::vector<Vector3>& pts, const Bounds& volume) {
    if (pts.empty()) return false;
    Vector3 lo = pts[0], hi = pts[0];
    for (const Vector3& p : pts) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Vector3 vlo = volume.min(), vhi = volume.max();
    return lo.x <= vhi.x && hi.x >= vlo.x && lo.y <= vhi.y && hi.y >= vlo.y && lo.z <= vhi.z && hi.z >= vlo.z;
}

// FNV-1a: xor in a byte, then multiply. The running hash goes in and comes out, so calls can be
// chained, and a length of 0 returns it unchanged.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Owns the Recast structures of one build, so each return in Build frees what was made so far. The
// pointers start null for the steps not yet reached.
struct RecastParts {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

// Appends to what the source already holds, so several roots can be collected one after another.
// Modifier volumes skip the layer, body and overlap tests that colliders must pass, but not the
// active test.
void NavMeshBuilder::Collect(const GameObject& root, const Bounds& volume, int layerMask, NavMeshSource& out) {
    root.ForEachInHierarchy([&](GameObject* go) {
        if (!ActiveByAuthoredFlags(*go)) return;
        for (auto& comp : go->components()) {
            if (auto* mod = dynamic_cast<NavMeshModifierVolume*>(comp.get())) {
                if (!mod->enabled()) continue;
                const Transform& t = *go->transform();
                Vector3 h = mod->size * 0.5f;
                NavMeshSource::Volume vol;
                vol.area = mod->area;
                // Starts inverted so that the first corner sets both limits.
                vol.yMin = Mathf::Infinity;
                vol.yMax = Mathf::NegativeInfinity;
                // The corners go around the rectangle in order, since they become a polygon later;
                // counting order, as in the loop over eight corners, would make its sides cross.
                static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (int i = 0; i < 4; ++i) {
                    Vector3 p = t.TransformPoint(mod->center + Vector3{h.x * kSigns[i][0], 0.f, h.z * kSigns[i][1]});
                    vol.corners[i][0] = p.x;
                    vol.corners[i][1] = p.z;
                }
                // All eight corners are needed for the height range, because on a tilted box the
                // top and bottom corners differ in height.
                for (int i = 0; i < 8; ++i) {
                    Vector3 p = t.TransformPoint(mod->center + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                                                       (i & 4) ? h.z : -h.z});
                    vol.yMin = std::min(vol.yMin, p.y);
                    vol.yMax = std::max(vol.yMax, p.y);
                }
                out.volumes.push_back(vol);
                continue;
            }
            auto* col = dynamic_cast<Collider*>(comp.get());
            if (!col || dynamic_cast<CharacterController*>(col) || col->isTrigger() || !col->enabled()) continue;
            // A layer is a bit of the mask: layer 3 is bit value 8, and a mask of -1 lets through
            // each layer.
            if (!((1u << static_cast<unsigned>(go->layer())) & static_cast<unsigned>(layerMask))) continue;
            if (HasBodyOnOrAbove(*go)) continue;
            std::vector<Vector3> pts = ShapePoints(*col);
            if (!Overlaps(pts, volume)) continue;
            AddHull(pts, out);
        }
    });
}

// Hashes raw bytes in list order, so the smallest change to a vertex or setting changes the hash,
// and so may the same colliders met in another order. Keep the inputs here in step with what Build
// uses, or a change could go unnoticed.
uint64_t NavMeshBuilder::HashInput(const NavMeshSource& s, const NavMeshBuildSettings& st, const Bounds& volume,
                                   const Vector3& position, const Quaternion& rotation) {
    uint64_t h = 1469598103934665603ull;
    h = Fnv(h, s.verts.data(), s.verts.size() * sizeof(float));
    h = Fnv(h, s.tris.data(), s.tris.size() * sizeof(int));
    for (auto& v : s.volumes) {
        h = Fnv(h, v.corners, sizeof(v.corners));
        h = Fnv(h, &v.yMin, sizeof(float));
        h = Fnv(h, &v.yMax, sizeof(float));
        h = Fnv(h, &v.area, sizeof(int));
    }
    // An array of floats has no padding, so its bytes depend on the values alone.
    const float fields[] = {st.cellSize, st.cellHeight, st.agentRadius, st.agentHeight, st.agentClimb, st.agentSlope,
                            volume.center.x, volume.center.y, volume.center.z, volume.extents.x, volume.extents.y,
                            volume.extents.z, position.x, position.y, position.z,
                            rotation.x, rotation.y, rotation.z, rotation.w};
    return Fnv(h, fields, sizeof(fields));
}

bool NavMeshBuilder::Build(const NavMeshSource& src, const NavMeshBuildSettings& st, const Bounds& volume,
                           const Vector3& position, const Quaternion& rotation, NavMeshData& out, std::string& error) {
    NavMeshData result;
    result.settings = st;
    result.inputHash = HashInput(src, st, volume, position, rotation);
    result.bakedPosition = position;
    result.bakedRotation = rotation;
    result.boundsMin = volume.min();
    result.boundsMax = volume.max();
    // Written as the negation of what must hold, so a NaN fails too: each comparison with it is
    // false. The cell sizes must be checked before the divisions below.
    if (!(st.cellSize > 0.f && st.cellHeight > 0.f && st.agentHeight > 0.f && st.agentRadius >= 0.f &&
          st.agentClimb >= 0.f && st.agentSlope > 0.f && st.agentSlope < 90.f)) {
        error = "the cell sizes and agent height must be positive and the slope between 0 and 90 degrees";
        return false;
    }
    Vector3 size = volume.size();
    if (!(size.x > 0.f && size.y > 0.f && size.z > 0.f)) {
        error = "the volume has no size";
        return false;
    }
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentSlope;
    // Recast counts in whole voxels, and each rounding goes to the strict side. With cells 0.25
    // wide and 0.2 high, height 1.9 is 9.5 and becomes 10, climb 0.5 is 2.5 and becomes 2, radius
    // 0.4 is 1.6 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    // 12 world units given in cells, so 48 cells at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells, so their real area shrinks with the cell size: 64 cells of 0.25
    // cover 4 square units. Small isolated regions are dropped, and those below the merge size are
    // joined to neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices per polygon that Detour accepts.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    Vector3 lo = volume.min(), hi = volume.max();
    const float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits so that a huge grid cannot overflow past the limit. 4000 by 4000 cells
    // just fits; one more column does not.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<int64_t>(cfg.width) * cfg.height > 16'000'000) {
        error = "the volume is too large for its cell size";
        return false;
    }

    rcContext ctx(false);
    RecastParts parts;
    const int nverts = static_cast<int>(src.verts.size() / 3);
    const int ntris = static_cast<int>(src.triangleCount());
    parts.hf = rcAllocHeightfield();
    if (!parts.hf || !rcCreateHeightfield(&ctx, *parts.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    if (ntris > 0) {
        // Triangles that are too steep keep code 0. They are still rasterised, so walls and steep
        // slopes block the way.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, src.verts.data(), nverts, src.tris.data(), ntris,
                                areas.data());
        // Recast marks walkable triangles with 63, which would come out as area 62; ordinary
        // ground has to be area 0.
        for (auto& a : areas)
            if (a == RC_WALKABLE_AREA) a = kWalkableCode;
        if (!rcRasterizeTriangles(&ctx, src.verts.data(), nverts, src.tris.data(), areas.data(), ntris, *parts.hf,
                                  cfg.walkableClimb)) {
            error = "rasterising the colliders failed";
            return false;
        }
    }
    // This filter comes first because it makes low obstacles such as kerbs walkable again. The
    // next two only take walkability away, at ledges and under low ceilings, and must see the
    // spans it restored.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.hf);

    parts.chf = rcAllocCompactHeightfield();
    if (!parts.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.hf, *parts.chf)) {
        error = "building the compact height field failed";
        return false;
    }
    // Pulls the surface back from walls and edges by the radius. What remains is where the agent's
    // centre may stand, so paths can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.chf)) {
        error = "eroding the walkable area failed";
        return false;
    }
    // Marking changes only cells that are still walkable, so a volume cannot bring solid or eroded
    // ground back. Where volumes overlap, the later one in the list wins.
    for (const auto& v : src.volumes) {
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3 + 0] = v.corners[i][0];
            poly[i * 3 + 1] = v.yMin;
            poly[i * 3 + 2] = v.corners[i][1];
        }
        // Keeps the code within 1 to 63: area 1 becomes 2, -5 becomes 1 and 100 becomes 63. It can
        // never be 0, which would cut a hole.
        int code = std::clamp(v.area, 0, 62) + 1;
        rcMarkConvexPolyArea(&ctx, poly, 4, v.yMin, v.yMax, static_cast<unsigned char>(code), *parts.chf);
    }
    // The regions grow from the distance field, so it must be built first. The border size is 0
    // because the whole volume is a single tile.
    if (!rcBuildDistanceField(&ctx, *parts.chf) ||
        !rcBuildRegions(&ctx, *parts.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building the regions failed";
        return false;
    }
    parts.cset = rcAllocContourSet();
    if (!parts.cset || !rcBuildContours(&ctx, *parts.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.cset)) {
        error = "building the contours failed";
        return false;
    }
    parts.pmesh = rcAllocPolyMesh();
    if (!parts.pmesh || !rcBuildPolyMesh(&ctx, *parts.cset, cfg.maxVertsPerPoly, *parts.pmesh)) {
        error = "building the polygons failed";
        return false;
    }
    // The polygons are coarse in height; the detail mesh samples the compact field so that heights
    // on them follow the ground.
    parts.dmesh = rcAllocPolyMeshDetail();
    if (!parts.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *parts.pmesh, *parts.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *parts.dmesh)) {
        error = "building the detail mesh failed";
        return false;
    }
    rcPolyMesh& pm = *parts.pmesh;
    // With no polygons neither branch runs and the build succeeds without a tile. Vertex indices
    // are 16 bits wide with 0xffff reserved, hence the limit.
    if (pm.npolys > 0 && pm.nverts < 0xffff) {
        for (int i = 0; i < pm.npolys; ++i) {
            // Undoes the shift by one, so code 1 is area 0 again.
            int area = pm.areas[i] >= 1 ? pm.areas[i] - 1 : 0;
            pm.areas[i] = static_cast<unsigned char>(area);
            pm.flags[i] = static_cast<unsigned short>(1u << area);
        }
        dtNavMeshCreateParams p{};
        p.verts = pm.verts;
        p.vertCount = pm.nverts;
        p.polys = pm.polys;
        p.polyAreas = pm.areas;
        p.polyFlags = pm.flags;
        p.polyCount = pm.npolys;
        p.nvp = pm.nvp;
        p.detailMeshes = parts.dmesh->meshes;
        p.detailVerts = parts.dmesh->verts;
        p.detailVertsCount = parts.dmesh->nverts;
        p.detailTris = parts.dmesh->tris;
        p.detailTriCount = parts.dmesh->ntris;
        // These three are in world units, unlike the voxel counts in cfg.
        p.walkableHeight = st.agentHeight;
        p.walkableRadius = st.agentRadius;
        p.walkableClimb = st.agentClimb;
        rcVcopy(p.bmin, pm.bmin);
        rcVcopy(p.bmax, pm.bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
            error = "creating the Detour tile failed";
            return false;
        }
        // Detour allocated the block, so the bytes are copied and the block goes back through its
        // own free function.
        result.tiles.emplace_back(data, data + dataSize);
        dtFree(data);
    } else if (pm.nverts >= 0xffff) {
        error = "too many vertices for one tile; use a larger cell size or a smaller volume";
        return false;
    }
    out.Assign(result);
    return true;
}

}  // namespace engine
