#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshInstance;
class NavMeshSurface;

// Walks its object over the serving meshes with one crowd per mesh (with avoidance).
// Enabling binds it to the mesh under its position (within its height); disabled, it stands.
// While enabled it walks to its last destination whatever the game does, writes its
// position (mesh height + baseOffset), turns toward its velocity at angularSpeed degrees per
// second and rests once within stoppingDistance (at least 0.05) of the destination. A
// position set by code re-binds it there. When its mesh stops serving it reads off the mesh
// and stays; it binds again at its next enable or SetDestination.
class NavMeshAgent : public Behaviour {
public:
    static constexpr float kMinStoppingDistance = 0.05f;

    float speed = 3.5f;
    float angularSpeed = 120.f;
    float acceleration = 8.f;
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0.f;
    int areaMask = -1;

    // False when the agent is disabled, off every mesh, or the point is off the agent's mesh.
    bool SetDestination(const Vector3& target);
    // Stops walking; the destination is forgotten.
    void ResetPath();
    // The point on the mesh the agent walks to (its position when it has none).
    Vector3 destination() const;
    bool isOnNavMesh() const;
    // The surface whose mesh the agent stands on; null off every mesh.
    NavMeshSurface* navMeshSurface() const;
    bool hasPath() const { return hasPath_ && isOnNavMesh(); }
    // Along the path corners; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshSystem;
    bool Bind();
    void Unbind(bool removeFromCrowd);
    bool RequestMove();
    void PreStep();
    void CheckArrival();
    void PostStep(float dt);
    NavMeshInstance* Instance() const;
    void SyncParams();

    uint64_t boundInstance_ = 0;
    NavMeshInstance* instance_ = nullptr;  // cleared by the system before the instance goes
    int crowdIndex_ = -1;
    Vector3 lastWritten_;
    Vector3 destination_;
    bool hasPath_ = false;
    bool arrived_ = false;
    float sentParams_[6] = {-1, -1, -1, -1, -1, -1};
};

}  // namespace engine
