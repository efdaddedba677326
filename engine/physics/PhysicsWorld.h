#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PhysicsWorldImpl;

// The simulation of one engine: bodies, colliders, the layer collision matrix (from
// content/layers.json, "ignoreCollisions": [[layerA, layerB], ...]) and the contact events.
// Steps once per fixed step in the Physics phase; contact hooks run in the Contacts phase.
class PhysicsWorld final : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    // The current engine's world, made on first use.
    static PhysicsWorld& Get();
    // Null when the current engine has none (or no engine runs).
    static PhysicsWorld* Find();

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    // Steps simulated so far.
    int64_t stepCount() const;

    // Brings new, moved and changed bodies and colliders into the simulation.
    void SyncTransforms();
    // One step of dt seconds, then the contacts are compared with the last step's.
    void Simulate(float dt);
    // Runs the contact hooks buffered by the last Simulate.
    void DispatchContacts();

    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
