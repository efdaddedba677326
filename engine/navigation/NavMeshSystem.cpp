/*
 * Keeps the mesh instances and the agents, finds the nearest mesh to a point and moves the crowds.
 * Surfaces add an instance and get an id, and agents refer to their mesh by that id. The
 * constructor hooks Step into the navigation phase of the frame. Step runs the agents' PreStep,
 * then advances the crowds in short slices, then runs PostStep.
 */
#include "engine/navigation/NavMeshSystem.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

namespace {
// The last system made, for queries that run many times a frame; cleared when it goes.
NavMeshSystem* g_lastSystem = nullptr;
// Set and cleared together with the system pointer; Find uses the shortcut only while this is the
// current engine.
Engine* g_lastEngine = nullptr;
}  // namespace

NavMeshSystem::NavMeshSystem(Engine& engine) : engine_(engine) {
    // The hook captures `this`, so the destructor has to remove it.
    hook_ = engine_.AddPhaseHook(FramePhase::Navigation, [this] { Step(Time::deltaTime()); });
    g_lastSystem = this;
    g_lastEngine = &engine;
}

NavMeshSystem::~NavMeshSystem() {
    engine_.RemovePhaseHook(hook_);
    // A system made later may have taken over the shortcut; its entry must stay.
    if (g_lastSystem == this) g_lastSystem = nullptr, g_lastEngine = nullptr;
}

NavMeshSystem& NavMeshSystem::Current() {
    if (NavMeshSystem* s = Find()) return *s;
    return Engine::Current().Module<NavMeshSystem>();
}

NavMeshSystem* NavMeshSystem::Find() {
    Engine* eng = Engine::TryCurrent();
    if (!eng) return nullptr;
    if (eng == g_lastEngine && g_lastSystem) return g_lastSystem;
    return eng->FindModule<NavMeshSystem>();
}

// The growing id doubles as the order, and appending keeps the list oldest first, which Nearest
// relies on. Nothing is loaded yet; that waits for a query.
uint64_t NavMeshSystem::AddSurface(NavMeshSurface* surface) {
    uint64_t id = ++nextId_;
    instances_.push_back(std::make_unique<NavMeshInstance>(id, id, surface));
    return id;
}

// Agents are unbound before the erase, which destroys the mesh and crowd they use. An unknown id
// does nothing.
void NavMeshSystem::RemoveSurface(uint64_t id) {
    auto it = std::find_if(instances_.begin(), instances_.end(), [id](auto& p) { return p->id() == id; });
    if (it == instances_.end()) return;
    // Agents on it read off the mesh from now on; their crowd goes with it.
    for (NavMeshAgent* a : agents_)
        if (a->boundInstance_ == id) a->Unbind(false);
    instances_.erase(it);
}

// The pointer survives additions to the list, as instances are held by pointer, but not the
// removal of its surface.
NavMeshInstance* NavMeshSystem::Find(uint64_t id) const {
    for (auto& p : instances_)
        if (p->id() == id) return p.get();
    return nullptr;
}

std::vector<NavMeshInstance*> NavMeshSystem::Serving() const {
    std::vector<NavMeshInstance*> out;
    for (auto& p : instances_)
        if (p->IsServing()) out.push_back(p.get());
    return out;
}

int NavMeshSystem::servingCount() const {
    int n = 0;
    for (auto& p : instances_)
        if (p->IsServing()) ++n;
    return n;
}

// The first pass keeps each hit and the smallest distance; the second picks the newest hit within
// the tolerance of it. Two overlapping meshes both at 0.3 thus give the one added later. `out` is
// untouched when null is returned.
NavMeshInstance* NavMeshSystem::Nearest(const Vector3& p, float maxDistance, int areaMask,
                                        NavMeshInstanceNearest& out) {
    // Few meshes serve at once: keep the candidates on the stack.
    constexpr size_t kInline = 8;
    struct Found {
        NavMeshInstance* inst;
        NavMeshInstanceNearest n;
    };
    Found inlineFound[kInline];
    std::vector<Found> more;
    size_t count = 0;
    float nearest = Mathf::Infinity;
    for (auto& inst : instances_) {
        // The first query after a surface is enabled may load or bake its mesh right here.
        if (!inst->IsServing() || !inst->EnsureReady()) continue;
        NavMeshInstanceNearest n;
        if (!inst->FindNearest(p, maxDistance, areaMask, n)) continue;
        nearest = std::min(nearest, n.distance);
        if (count < kInline) inlineFound[count] = {inst.get(), n};
        else more.push_back({inst.get(), n});
        ++count;
    }
    if (count == 0) return nullptr;
    // Instances are kept in the order they were added, so the last close one wins.
    const Found* pick = nullptr;
    for (size_t i = 0; i < count; ++i) {
        // Index 8, the ninth hit, is the first in the overflow list.
        const Found& f = i < kInline ? inlineFound[i] : more[i - kInline];
        if (f.n.distance <= nearest + NavMesh::kOverlapTolerance) pick = &f;
    }
    out = pick->n;
    return pick->inst;
}

void NavMeshSystem::AddAgent(NavMeshAgent* agent) {
    // Adding an agent twice keeps one entry, so it is stepped once a frame.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent* agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void NavMeshSystem::Step(float dt) {
    // A copy of references: an agent's callback may add, remove or destroy agents without
    // upsetting these loops, and a destroyed one reads as null.
    std::vector<Ref<NavMeshAgent>> agents(agents_.begin(), agents_.end());
    for (auto& r : agents)
        if (NavMeshAgent* a = r.Get()) a->PreStep();
    // With no time passed PreStep has still run, but crowds and PostStep are skipped.
    if (dt <= 0.f) return;
    for (auto& inst : instances_) {
        dtCrowd* crowd = inst->crowdIfAny();
        if (!crowd || !inst->IsServing()) continue;
        float left = dt;
        // A frame of two and a half slices runs three updates: full, full, half. The small
        // threshold drops the rounding remainder of the subtraction, which would otherwise cost
        // another update.
        while (left > 1e-7f) {
            float slice = std::min(kMaxSlice, left);
            crowd->update(slice, nullptr);
            // Arrival is tested after each slice, not just at the end of a long frame.
            for (auto& r : agents)
                if (NavMeshAgent* a = r.Get(); a && a->boundInstance_ == inst->id()) a->CheckArrival();
            left -= slice;
        }
    }
    // Runs after the last crowd has moved and gets the whole frame time, not a slice.
    for (auto& r : agents)
        if (NavMeshAgent* a = r.Get()) a->PostStep(dt);
}

}  // namespace engine
