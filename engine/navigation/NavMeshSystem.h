#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class NavMeshSurface;
class NavMeshAgent;
class NavMeshInstance;
struct Vector3;
struct NavMeshInstanceNearest;

// The serving meshes and the agents of one engine. The crowds step in
// FramePhase::Navigation, in scaled time, in slices of at most kMaxSlice seconds.
class NavMeshSystem : public EngineModule {
public:
    static constexpr float kMaxSlice = 0.05f;

    explicit NavMeshSystem(Engine& engine);
    ~NavMeshSystem() override;
    static NavMeshSystem& Current();
    // The current engine's system, or null when it has none yet (never creates one).
    static NavMeshSystem* Find();

    uint64_t AddSurface(NavMeshSurface* surface);
    void RemoveSurface(uint64_t id);
    NavMeshInstance* Find(uint64_t id) const;
    // Serving meshes, in the order they were added.
    std::vector<NavMeshInstance*> Serving() const;
    int servingCount() const;
    // The nearest point of the serving meshes within `maxDistance`; of meshes within
    // NavMesh::kOverlapTolerance of the nearest, the one added last. Null when none has one.
    NavMeshInstance* Nearest(const Vector3& p, float maxDistance, int areaMask, NavMeshInstanceNearest& out);

    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    int agentCount() const { return static_cast<int>(agents_.size()); }

    // One navigation step of `dt` scaled seconds (the frame phase calls it with the frame's).
    void Step(float dt);

private:
    Engine& engine_;
    int hook_ = 0;
    uint64_t nextId_ = 0;
    std::vector<std::unique_ptr<NavMeshInstance>> instances_;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
