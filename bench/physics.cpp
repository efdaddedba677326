// Scenes, each stepped through our engine and through raw Bullet holding the same bodies, one
// frame of each per iteration; the counters give the mean and 99th percentile cost per frame
// (µs) of both and their ratios.
// - Town: static ground 120 x 1 x 120 and 40 static 4 m boxes; 300 dynamic 1 m boxes in 30 stacks
//   of 10; 20 kinematic capsules moved along circles every frame; 64 rays and 8 sphere overlaps
//   per frame; fixed step 0.02 s, one step per frame; friction 0.6; 1,000 frames after 100.
// - ReferenceTown: the same town with friction 1.0 on every collider, 1,200 frames from the start.
// - Pile: 3,000 dynamic 1 m boxes dropped in a heap on the ground, its first 200 frames.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;
// Turns one Layout into two simulations, OurWorld through the engine's components and RawWorld
// directly on Bullet, and steps them side by side. Compare builds both, advances them by the same
// number of frames and times them separately. The comparison holds only while the two Frame
// methods do the same moves, queries and step in the same order, so a change to one belongs in the
// other. Capsule paths depend only on the index and a frame counter that each world keeps for
// itself.
constexpr float kStep = 0.02f;

// half is measured from the centre, as Bullet's box shape takes it; OurWorld doubles it for the
// collider's full size.
struct Placement {
    btVector3 pos;
    btVector3 half;
};

struct Layout {
    std::vector<Placement> statics, dynamics;
    int capsules = 0;
    float friction = 0.6f;
};

Layout Town() {
    Layout l;
    // Centre -0.5 and half height 0.5 put the top of the ground at y = 0.
    l.statics.push_back({btVector3(0, -0.5f, 0), btVector3(60, 0.5f, 60)});
    for (int i = 0; i < 40; ++i) {
        // 40 steps of 0.157 radians make about one full turn. The radius cycles through 15, 25, 35
        // and 45, and a centre height of 2 rests the 4 m boxes on the ground.
        float a = i * 0.157f;
        float r = 15.f + (i % 4) * 10.f;
        l.statics.push_back({btVector3(std::cos(a) * r, 2.f, std::sin(a) * r), btVector3(2, 2, 2)});
    }
    // s picks one of 6 columns 18 apart and one of 5 rows 22 apart: stack 7 stands at x = -27, z =
    // -23. Box centres run from 0.5 to 9.5 in steps of one box height, so the stacks start out
    // touching and at rest.
    for (int s = 0; s < 30; ++s)
        for (int k = 0; k < 10; ++k)
            l.dynamics.push_back({btVector3(-45.f + (s % 6) * 18.f, 0.5f + k * 1.0f, -45.f + (s / 6) * 22.f),
                                  btVector3(0.5f, 0.5f, 0.5f)});
    l.capsules = 20;
    return l;
}

Layout ReferenceTown() {
    Layout l = Town();
    l.friction = 1.0f;
    return l;
}

Layout Pile() {
    Layout l;
    l.statics.push_back({btVector3(0, -0.5f, 0), btVector3(60, 0.5f, 60)});
    for (int i = 0; i < 3000; ++i) {
        // A layer is 15 x 15 = 225 boxes, so 3,000 fill 13 layers and put 75 in a fourteenth. Odd
        // layers shift by half a box in x and z, so boxes straddle those below and the heap does
        // not stand as columns. Box 240 is layer 1, cell 15: x = -7, y = 1.52, z = -5.95.
        int layer = i / 225, cell = i % 225;
        float off = (layer % 2) * 0.5f;
        l.dynamics.push_back({btVector3(-7.5f + (cell % 15) * 1.05f + off, 0.5f + layer * 1.02f,
                                        -7.5f + (cell / 15) * 1.05f + off),
                              btVector3(0.5f, 0.5f, 0.5f)});
    }
    return l;
}

// 20 capsules spaced 0.314 radians apart fill one turn, and each advances 0.02 radians a frame.
// Every index has its own radius, 20 + i, so their circles never cross. Height 1 stands a 2 m
// capsule on the ground.
btVector3 CapsulePos(int i, int frame) {
    float a = i * 0.314f + frame * 0.02f;
    float r = 20.f + i;
    return btVector3(std::cos(a) * r, 1.f, std::sin(a) * r);
}

// Raw Bullet with the settings our world uses.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Takes the addresses of the four members above, so they must be declared, and thus
    // constructed, before it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet bodies only point to their shape and do not own it, so the shapes are kept here.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> capsules;
    int frame = 0;

    // Add reads this, so it has to be set before the constructor body adds the first body.
    float friction = 0.6f;

    // Mass 0 is how Bullet marks a body as immovable, and its inertia then stays zero. With no
    // motion state given, the body's own world transform is the only record of its position.
    btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& pos) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(pos);
        info.m_friction = friction;
        // Lower than Bullet's defaults of 0.8 and 1.0, so bodies must slow down further before
        // they may sleep. This affects the cost, since sleeping stacks are cheap.
        info.m_linearSleepingThreshold = 0.2f;
        info.m_angularSleepingThreshold = 0.2f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    explicit RawWorld(const Layout& l) : friction(l.friction) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (auto& p : l.statics) {
            shapes.push_back(std::make_unique<btBoxShape>(p.half));
            Add(shapes.back().get(), 0.f, p.pos);
        }
        for (auto& p : l.dynamics) {
            shapes.push_back(std::make_unique<btBoxShape>(p.half));
            Add(shapes.back().get(), 1.f, p.pos);
        }
        for (int i = 0; i < l.capsules; ++i) {
            shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.f));
            btRigidBody* b = Add(shapes.back().get(), 0.f, CapsulePos(i, 0));
            // Bullet sorts a body by its flags at the moment it is added, so the body is taken
            // out, made kinematic and added again.
            world.removeRigidBody(b);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A body moved by setting its transform is not woken by that, so it is kept from
            // sleeping at all.
            b->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(b);
            capsules.push_back(b);
        }
    }
    void Frame(bool queries) {
        // Counted up before the move: the constructor placed the capsules for frame 0, so the
        // first call moves them on to frame 1.
        ++frame;
        for (size_t i = 0; i < capsules.size(); ++i) {
            btTransform t = capsules[i]->getWorldTransform();
            t.setOrigin(CapsulePos(static_cast<int>(i), frame));
            capsules[i]->setWorldTransform(t);
        }
        if (queries) {
            for (int r = 0; r < 64; ++r) {
                // An 8 x 8 grid 16 apart, from -56 to 56: ray 10 starts at x = -24, z = -40. Rays
                // run from y = 12 down to -8, so they pass through the ground's top.
                btVector3 from(-56.f + (r % 8) * 16.f, 12.f, -56.f + (r / 8) * 16.f);
                btVector3 to = from + btVector3(0, -20.f, 0);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world.rayTest(from, to, cb);
                benchmark::DoNotOptimize(cb.m_closestHitFraction);
            }
            for (int o = 0; o < 8; ++o) {
                btSphereShape sphere(3.f);
                // The probe is never added to the world; it exists only for the contact test and
                // cannot push anything.
                btCollisionObject probe;
                probe.setCollisionShape(&sphere);
                probe.getWorldTransform().setOrigin(btVector3(-40.f + o * 11.f, 1.f, 0.f));
                struct Count : btCollisionWorld::ContactResultCallback {
                    int n = 0;
                    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                             const btCollisionObjectWrapper*, int, int) override {
                        // Counts contact points, of which one body can give several, so the number
                        // is not a count of bodies.
                        ++n;
                        return 0;
                    }
                } cb;
                world.contactTest(&probe, cb);
                benchmark::DoNotOptimize(cb.n);
            }
        }
        // With 0 as the substep limit Bullet takes exactly one step of the given length and keeps
        // no time remainder, so each frame costs one step.
        world.stepSimulation(kStep, 0, kStep);
    }
};

// The same scene through our components.
struct OurWorld {
    std::unique_ptr<engine::Engine> eng;
    std::vector<engine::Transform*> capsules;
    int frame = 0;

    explicit OurWorld(const Layout& l) {
        engine::EngineSettings s;
        // The engine's fixed frame time equals the physics step, so one Step call runs one physics
        // step, like the raw side.
        s.fixedFrameTime = kStep;
        eng = std::make_unique<engine::Engine>(s);
        // A box without a Rigidbody stays static, which corresponds to mass 0 in RawWorld.
        auto box = [&l](const Placement& p, bool dynamic) {
            auto* go = engine::GameObject::Create("Box");
            go->transform()->SetPosition({p.pos.x(), p.pos.y(), p.pos.z()});
            auto* c = go->AddComponent<engine::BoxCollider>();
            c->SetSize({p.half.x() * 2, p.half.y() * 2, p.half.z() * 2});
            c->SetFriction(l.friction);
            if (dynamic) go->AddComponent<engine::Rigidbody>();
        };
        for (auto& p : l.statics) box(p, false);
        for (auto& p : l.dynamics) box(p, true);
        for (int i = 0; i < l.capsules; ++i) {
            auto* go = engine::GameObject::Create("Capsule");
            btVector3 p = CapsulePos(i, 0);
            go->transform()->SetPosition({p.x(), p.y(), p.z()});
            go->AddComponent<engine::CapsuleCollider>()->SetFriction(l.friction);
            go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            capsules.push_back(go->transform());
        }
    }
    // Mirrors RawWorld::Frame: the same capsule positions, then the same rays and spheres, then
    // the step. The downward direction with length 20 covers the same segment as the raw ray's two
    // end points.
    void Frame(bool queries) {
        ++frame;
        for (size_t i = 0; i < capsules.size(); ++i) {
            btVector3 p = CapsulePos(static_cast<int>(i), frame);
            capsules[i]->SetPosition({p.x(), p.y(), p.z()});
        }
        if (queries) {
            engine::RaycastHit hit;
            for (int r = 0; r < 64; ++r) {
                engine::Vector3 from{-56.f + (r % 8) * 16.f, 12.f, -56.f + (r / 8) * 16.f};
                benchmark::DoNotOptimize(engine::Physics::Raycast(from, {0, -1, 0}, hit, 20.f));
            }
            for (int o = 0; o < 8; ++o)
                benchmark::DoNotOptimize(engine::Physics::OverlapSphere({-40.f + o * 11.f, 1.f, 0.f}, 3.f).size());
        }
        eng->Step();
    }
};

template <class F>
double Micros(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Takes a copy, so sorting leaves the caller's samples in frame order. It uses the nearest rank:
// for 1,000 samples and p = 0.99 the rank is 990, so index 989 is returned and ten samples lie
// above it.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// An iteration measures the next frame of a running simulation, not the same work again, so the
// warm-up and iteration counts are part of the workload. Warm-up frames run in both worlds with
// the same queries and are not recorded.
void Compare(benchmark::State& state, const Layout& layout, bool queries, int warmup) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    OurWorld ours(layout);
    RawWorld raw(layout);
    for (int i = 0; i < warmup; ++i) {
        ours.Frame(queries);
        raw.Frame(queries);
    }
    std::vector<double> oursUs, rawUs;
    for (auto _ : state) {
        oursUs.push_back(Micros([&] { ours.Frame(queries); }));
        rawUs.push_back(Micros([&] { raw.Frame(queries); }));
    }
    double oursSum = 0, rawSum = 0;
    for (double v : oursUs) oursSum += v;
    for (double v : rawUs) rawSum += v;
    const double n = static_cast<double>(state.iterations());
    const double oursP99 = Percentile(oursUs, 0.99), rawP99 = Percentile(rawUs, 0.99);
    state.counters["ours_us"] = oursSum / n;
    state.counters["bullet_us"] = rawSum / n;
    // A zero sum would make the division meaningless, so the ratio is then reported as 0.
    state.counters["ratio"] = rawSum > 0 ? oursSum / rawSum : 0;
    state.counters["ours_p99_us"] = oursP99;
    state.counters["bullet_p99_us"] = rawP99;
    state.counters["p99_ratio"] = rawP99 > 0 ? oursP99 / rawP99 : 0;
}

// 100 warm-up frames are 2 simulated seconds, in which the stacks can settle before timing starts.
void BM_TownFrame(benchmark::State& state) { Compare(state, Town(), true, 100); }
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// No warm-up, so the cost of the first contacts is part of the figures.
void BM_ReferenceTownFrame(benchmark::State& state) { Compare(state, ReferenceTown(), true, 0); }
BENCHMARK(BM_ReferenceTownFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The layout has no capsules and queries are off, so a frame is the step alone. 200 frames cover
// the first 4 simulated seconds.
void BM_Pile3000Frame(benchmark::State& state) { Compare(state, Pile(), false, 0); }
BENCHMARK(BM_Pile3000Frame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
