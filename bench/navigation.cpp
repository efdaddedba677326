// Workload: the town's shipped mesh (content/resources/NavMesh/Town.navmesh), served by a
// NavMeshSurface and, in the same run, loaded into a raw Detour mesh. Queries: SamplePosition
// against findNearestPoly with the same box, and CalculatePath against findPath +
// findStraightPath, over 2,000 random pairs of mesh points (mean and p99 of each, in µs).
// Crowds: 30 and 100 agents walking to random points for 600 frames of 1/60 s (a new point on
// arrival), and 30 agents chasing a point moving on a circle with SetDestination every frame;
// against a raw dtCrowd holding the same agents doing the same. Counters give both costs per
// frame (ms) and their ratio. Baking: the town's surface baked from BaseScene read inert (what
// `game --bake-navmesh` does per surface); loading: the file read, parsed and served by a new
// surface up to its first sample (what an area swap at a level-up costs).
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "FrameStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/SceneManager.h"

namespace {

using bench_stats::Percentile;

using Clock = std::chrono::steady_clock;
using engine::Vector3;
// Runs the same navigation work through the engine and through raw Detour on identical mesh bytes,
// and reports both costs. A single World, built on first use, holds the engine, the raw mesh and a
// set of points known to lie on it, and the benchmarks draw their inputs from those points. In the
// comparisons both sides run inside one iteration, so they are timed with Clock and published as
// counters; the library's own time covers the two together. The bake and load benchmarks have no
// raw side and use the library's time.
constexpr float kFrame = 1.f / 60.f;
// Also the iteration count of BM_CalculatePath, so each pair is timed exactly once in a run.
constexpr int kPairs = 2000;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Owns the engine and the raw Detour objects, while data is only borrowed from Resources. points
// and refs run in parallel: refs[i] is the polygon under points[i].
struct World {
    std::unique_ptr<engine::Engine> eng;
    engine::NavMeshData* data = nullptr;
    dtNavMesh* raw = nullptr;
    dtNavMeshQuery* rawQuery = nullptr;
    dtQueryFilter filter;
    std::vector<Vector3> points;  // on the mesh
    std::vector<dtPolyRef> refs;

    World() {
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        eng = std::make_unique<engine::Engine>();
        data = engine::Resources::Load<engine::NavMeshData>("NavMesh/Town");
        auto* go = engine::GameObject::Create("NavMesh");
        // The object is inactive while the surface is added, so the surface is first enabled with
        // navMeshData already set.
        go->SetActive(false);
        go->AddComponent<engine::NavMeshSurface>()->navMeshData = data;
        go->SetActive(true);
        const auto& tile = data->tiles.at(0);
        // The raw mesh needs its own copy: DT_TILE_FREE_DATA makes Detour free the buffer with its
        // own allocator, and Detour also writes polygon links into the tile. The bytes held by
        // data must see neither.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data(), tile.size());
        raw = dtAllocNavMesh();
        raw->init(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA);
        rawQuery = dtAllocNavMeshQuery();
        // The second argument is the size of the search node pool; a search that uses up 2048
        // nodes ends with a partial path.
        rawQuery->init(raw, 2048);
        // Accepts only polygons with flag bit 0 set, the counterpart of the area mask 1 given to
        // the engine's queries.
        filter.setIncludeFlags(1);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-58.f, 58.f);
        const float ext[3] = {2.f, 4.f, 2.f};
        // Draws until 4096 points are accepted, so the mesh must have street-level ground within
        // 58 units of the origin. The search box reaches 4 units up and down, so a draw can snap
        // to a raised surface; the height test then drops it, as a zero ref drops a draw that
        // found nothing.
        while (points.size() < 4096) {
            float p[3] = {u(rng), 0.f, u(rng)}, q[3];
            dtPolyRef ref = 0;
            rawQuery->findNearestPoly(p, ext, &filter, &ref, q);
            if (!ref || q[1] > 0.5f) continue;  // street level only, so every pair is connected
            points.push_back({q[0], q[1], q[2]});
            refs.push_back(ref);
        }
        // Whatever the engine puts off until its first query is paid for here and not in a timed
        // sample.
        engine::NavMeshHit warm;
        engine::NavMesh::SamplePosition(points[0], warm, 1.f, 1);
    }
    ~World() {
        // The query refers to the mesh, so it is freed first. The tile copy goes with the mesh.
        dtFreeNavMeshQuery(rawQuery);
        dtFreeNavMesh(raw);
    }
};

// Built at the first call and kept until the process exits, so the benchmarks share one engine and
// one set of points, and must remove any objects they add.
World& TheWorld() {
    static World w;
    return w;
}

void BM_SamplePosition(benchmark::State& state) {
    World& w = TheWorld();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.5f, 1.5f);
    double ours = 0, raw = 0;
    size_t i = 0;
    // Half extents of 2 on each axis, matching the distance of 2 given to SamplePosition.
    const float ext[3] = {2.f, 2.f, 2.f};
    for (auto _ : state) {
        // Moves the point off the mesh by up to 1.5 sideways and between -0.25 and 1.25 in height,
        // which keeps the original point inside the search box. The position is fixed before
        // either side runs, so both answer the same question.
        Vector3 p = w.points[i++ % w.points.size()] + Vector3{u(rng), u(rng) * 0.5f + 0.5f, u(rng)};
        float pp[3] = {p.x, p.y, p.z}, q[3];
        dtPolyRef ref = 0;
        auto runOurs = [&] {
            auto t0 = Clock::now();
            engine::NavMeshHit hit;
            benchmark::DoNotOptimize(engine::NavMesh::SamplePosition(p, hit, 2.f, 1));
            ours += Micros(Clock::now() - t0);
        };
        auto runRaw = [&] {
            auto t0 = Clock::now();
            benchmark::DoNotOptimize(w.rawQuery->findNearestPoly(pp, ext, &w.filter, &ref, q));
            raw += Micros(Clock::now() - t0);
        };
        // Alternate which goes first, so neither always finds the caches warm.
        if (i & 1) runOurs(), runRaw();
        else runRaw(), runOurs();
    }
    double n = static_cast<double>(state.iterations());
    // Microseconds per query, averaged over the iterations from the separately kept sums.
    state.counters["ours_us"] = ours / n;
    state.counters["raw_us"] = raw / n;
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
}
BENCHMARK(BM_SamplePosition);

void BM_CalculatePath(benchmark::State& state) {
    World& w = TheWorld();
    std::mt19937 rng(5);
    std::uniform_int_distribution<size_t> pick(0, w.points.size() - 1);
    std::vector<std::pair<size_t, size_t>> pairs;
    // Drawn before the loop, so the random generator adds nothing to the timings. A pair may hold
    // the same point twice.
    for (int i = 0; i < kPairs; ++i) pairs.push_back({pick(rng), pick(rng)});
    std::vector<double> ours, raw;
    size_t i = 0;
    engine::NavMeshPath path;
    // Room for 512 polygons and 512 corners of three floats each. These are the limits passed to
    // Detour below, and a longer result is cut off there.
    dtPolyRef polys[512];
    float straight[512 * 3];
    const float ext[3] = {2.f, 2.f, 2.f};
    for (auto _ : state) {
        auto [a, b] = pairs[i++ % pairs.size()];
        auto runOurs = [&] {
            auto t0 = Clock::now();
            benchmark::DoNotOptimize(engine::NavMesh::CalculatePath(w.points[a], w.points[b], 1, path));
            ours.push_back(Micros(Clock::now() - t0));
        };
        // Raw: both ends found as ours finds them, then the path and its corners.
        auto runRaw = [&] {
            auto t0 = Clock::now();
            const float sp[3] = {w.points[a].x, w.points[a].y, w.points[a].z};
            const float ep[3] = {w.points[b].x, w.points[b].y, w.points[b].z};
            // Zero means that no polygon was found. findPath then yields no polygons, np stays 0
            // and the corner search is skipped.
            dtPolyRef sr = 0, er = 0;
            float sq[3], eq[3];
            w.rawQuery->findNearestPoly(sp, ext, &w.filter, &sr, sq);
            w.rawQuery->findNearestPoly(ep, ext, &w.filter, &er, eq);
            int np = 0, nc = 0;
            w.rawQuery->findPath(sr, er, sq, eq, &w.filter, polys, &np, 512);
            if (np) w.rawQuery->findStraightPath(sq, eq, polys, np, straight, nullptr, nullptr, &nc, 512);
            benchmark::DoNotOptimize(nc);
            raw.push_back(Micros(Clock::now() - t0));
        };
        if (i & 1) runOurs(), runRaw();
        else runRaw(), runOurs();
    }
    auto mean = [](const std::vector<double>& v) { return bench_stats::Mean(v); };
    state.counters["ours_mean_us"] = mean(ours);
    state.counters["ours_p99_us"] = Percentile(ours, 0.99);
    state.counters["raw_mean_us"] = mean(raw);
    state.counters["raw_p99_us"] = Percentile(raw, 0.99);
    state.counters["ratio"] = mean(raw) > 0 ? mean(ours) / mean(raw) : 0;
}
BENCHMARK(BM_CalculatePath)->Iterations(kPairs);

// Raw crowd with the agents' parameters.
struct RawCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    std::vector<int> idx;
    explicit RawCrowd(World& w, const std::vector<Vector3>& starts) {
        // Room for 256 agents, above the 100 of the largest run, with a largest agent radius of 4.
        // The crowd walks on the World's raw mesh, which must outlive it.
        crowd->init(256, 4.f, w.raw);
        // Filter 0 is the one the agents use, because their zeroed parameters leave the filter
        // index at 0.
        crowd->getEditableFilter(0)->setIncludeFlags(1);
        for (const Vector3& s : starts) {
            // Detour's struct sets no defaults, so the braces matter: fields not assigned below,
            // such as the avoidance and filter indices, must be zero.
            dtCrowdAgentParams p{};
            p.radius = 0.5f;
            p.height = 2.f;
            p.maxAcceleration = 8.f;
            p.maxSpeed = 3.5f;
            // With radius 0.5 this gives a neighbour range of 6 units, and the next line a path
            // shortcut range of 15.
            p.collisionQueryRange = p.radius * 12.f;
            p.pathOptimizationRange = p.radius * 30.f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            p.separationWeight = 2.f;
            const float pos[3] = {s.x, s.y, s.z};
            // addAgent returns the crowd's slot number, or -1 when full; idx turns this
            // benchmark's agent number into that slot.
            idx.push_back(crowd->addAgent(pos, &p));
        }
    }
    ~RawCrowd() { dtFreeCrowd(crowd); }
    // Snaps the goal to the mesh first, since the crowd wants a polygon and a point on it. If
    // nothing lies in the box, ref stays 0 and the crowd refuses the request, so the agent keeps
    // its former target.
    void Target(World& w, int i, const Vector3& t) {
        const float ext[3] = {2.f, 4.f, 2.f}, p[3] = {t.x, t.y, t.z};
        float q[3];
        dtPolyRef ref = 0;
        w.rawQuery->findNearestPoly(p, ext, &w.filter, &ref, q);
        crowd->requestMoveTarget(idx[static_cast<size_t>(i)], ref, q);
    }
    Vector3 Pos(int i) const {
        const float* p = crowd->getAgent(idx[static_cast<size_t>(i)])->npos;
        return {p[0], p[1], p[2]};
    }
};

// Walks the engine's agents and a raw crowd from the same starts for one frame per iteration. With
// chase set, all agents get a new target every frame; otherwise an agent gets one when it comes
// within 0.5 of its goal.
void RunCrowd(benchmark::State& state, int count, bool chase) {
    World& w = TheWorld();
    std::mt19937 rng(11);
    std::uniform_int_distribution<size_t> pick(0, w.points.size() - 1);
    std::vector<Vector3> starts, goals;
    for (int i = 0; i < count; ++i) starts.push_back(w.points[pick(rng)]), goals.push_back(w.points[pick(rng)]);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        auto* go = engine::GameObject::Create("Bot");
        // The position is set before the agent component is added, so the agent joins the mesh at
        // its start point and not at the origin.
        go->transform()->SetPosition(starts[static_cast<size_t>(i)]);
        auto* a = go->AddComponent<engine::NavMeshAgent>();
        a->areaMask = 1;
        a->SetDestination(goals[static_cast<size_t>(i)]);
        agents.push_back(a);
    }
    RawCrowd rc(w, starts);
    for (int i = 0; i < count; ++i) rc.Target(w, i, goals[static_cast<size_t>(i)]);
    // The raw crowd keeps its own goals because its agents arrive at different times. Both sides
    // draw from one generator, so after the first arrivals their routes differ and only the kind
    // of load stays equal.
    std::vector<Vector3> rawGoals = goals;
    double ours = 0, raw = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // A circle of radius 30 at 0.01 radians a frame moves the target 0.3 units per frame, or
        // 18 a second. The raw agents' top speed is 3.5, so they cannot keep up and the chase
        // lasts the whole run.
        Vector3 moving{30.f * std::cos(frame * 0.01f), 0.f, 30.f * std::sin(frame * 0.01f)};
        auto t0 = Clock::now();
        for (int i = 0; i < count; ++i) {
            auto* a = agents[static_cast<size_t>(i)];
            if (chase) a->SetDestination(moving);
            else if (a->remainingDistance() < 0.5f) a->SetDestination(w.points[pick(rng)]);
        }
        // Steps the whole engine, so our figure includes its other per-frame work, while the raw
        // side pays only for targets and the crowd update.
        w.eng->Step(kFrame);
        auto t1 = Clock::now();
        for (int i = 0; i < count; ++i) {
            // Arrival is measured in a straight line to the stored goal, which is itself a mesh
            // point, so snapping hardly moves it.
            if (chase) rc.Target(w, i, moving);
            else if (Vector3::Distance(rc.Pos(i), rawGoals[static_cast<size_t>(i)]) < 0.5f)
                rc.Target(w, i, rawGoals[static_cast<size_t>(i)] = w.points[pick(rng)]);
        }
        rc.crowd->update(kFrame, nullptr);
        auto t2 = Clock::now();
        ours += Micros(t1 - t0);
        raw += Micros(t2 - t1);
    }
    // The engine outlives this run; agents left behind would add their cost to the next crowd
    // benchmark.
    for (auto* a : agents) engine::Object::DestroyImmediate(a->gameObject());
    double n = static_cast<double>(state.iterations());
    // Total microseconds over frames, divided by 1000 for milliseconds.
    state.counters["ours_ms_per_frame"] = ours / n / 1000.0;
    state.counters["raw_ms_per_frame"] = raw / n / 1000.0;
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
}

void BM_BakeTown(benchmark::State& state) {
    World& w = TheWorld();
    auto file = w.eng->contentFolder() / "scenes/BaseScene.json";
    // Parsing and building happen once, outside the timed loop. The objects go into the template
    // scene, so they serve as bake input without running.
    auto roots = engine::ContentLoader::BuildDocument(engine::ContentLoader::ParseFile(file), file.string(),
                                                      w.eng->sceneManager().templateScene());
    engine::NavMeshSurface* surface = nullptr;
    // Inactive children are searched too. If several roots hold a surface, the last one is baked.
    for (auto* r : roots)
        if (auto* s = r->GetComponentInChildren<engine::NavMeshSurface>(true)) surface = s;
    std::string error;
    for (auto _ : state) {
        // A fresh result for each bake, so no iteration starts from the tiles of the one before.
        engine::NavMeshData out;
        // The null test comes first, so Bake is never called without a surface. SkipWithError does
        // not leave the body: the line below still runs, and then the loop ends.
        if (!surface || !surface->Bake(out, error, &roots)) state.SkipWithError("no town surface to bake");
        benchmark::DoNotOptimize(out.tiles);
    }
    for (auto* r : roots) engine::Object::DestroyImmediate(r);
}
BENCHMARK(BM_BakeTown)->Unit(benchmark::kMillisecond);

void BM_LoadTownMesh(benchmark::State& state) {
    World& w = TheWorld();
    auto file = w.data->ExpectedFile();
    for (auto _ : state) {
        // Reads the file into the shared data object again, so file access and parsing are part of
        // the measured time.
        w.data->LoadFrom(file);
        auto* go = engine::GameObject::Create("Area");
        go->SetActive(false);
        go->AddComponent<engine::NavMeshSurface>()->navMeshData = w.data;
        go->SetActive(true);
        engine::NavMeshHit hit;
        // The load is counted up to the first answered query, which takes in work left until then.
        benchmark::DoNotOptimize(engine::NavMesh::SamplePosition(w.points[0], hit, 1.f, 1));
        // Removes the surface so that they do not pile up; the removal is timed as well.
        engine::Object::DestroyImmediate(go);
    }
}
BENCHMARK(BM_LoadTownMesh)->Unit(benchmark::kMicrosecond);

void BM_Crowd30(benchmark::State& s) { RunCrowd(s, 30, false); }
void BM_Crowd100(benchmark::State& s) { RunCrowd(s, 100, false); }
void BM_Chase30(benchmark::State& s) { RunCrowd(s, 30, true); }
// 600 frames of 1/60 s make 10 simulated seconds. The count is fixed because the load changes as
// agents move, so runs of different length would not compare.
BENCHMARK(BM_Crowd30)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd100)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chase30)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
