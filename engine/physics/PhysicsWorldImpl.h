#pragma once
// Internal to the physics module: the Bullet side of the world. Never included by game code.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class CharacterController;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Roles for the pair rules: pairs need a dynamic side, or a mover (kinematic body or
// character controller) against a trigger.
enum class PhysicsRole : uint8_t { Static, Dynamic, Kinematic, Controller };

// Which colliders a query reports.
struct QueryFilter {
    int layerMask = ~0;
    bool triggers = true;
};

struct PhysicsWorldImpl {
    // Removes an item that knows its own index from an unordered list in O(1).
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T* item) {
        if (item->index_ >= 0 && static_cast<size_t>(item->index_) < list.size()) {
            T* last = list.back();
            list[static_cast<size_t>(item->index_)] = last;
            last->index_ = item->index_;
            list.pop_back();
        }
        item->index_ = -1;
    }

    // Bullet objects carry one of these in their user index.
    static constexpr int kColliderObject = 1;
    static constexpr int kBodyObject = 2;
    // Solid pairs closer than this count as touching.
    static constexpr float kContactOffset = 0.01f;

    explicit PhysicsWorldImpl(Engine& e);
    ~PhysicsWorldImpl();

    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btSphereShape> placeholder;  // shape of bodies without solid colliders

    Vector3 gravity{0.f, -9.81f, 0.f};
    bool hitTriggers = true;
    uint32_t ignore[32] = {};
    int64_t steps = 0;
    int64_t syncFrame = -1, syncStep = -1;
    int hookPhysics = 0, hookContacts = 0;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Ref<Collider>> pendingColliders;
    std::vector<Ref<Rigidbody>> pendingBodies;
    std::vector<Rigidbody*> dirtyBodies;

    struct PairKey {
        uint64_t a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    struct Pair {
        Collider* a = nullptr;  // the lower instance id
        Collider* b = nullptr;
        bool trigger = false;
        int64_t stamp = -1;
    };
    std::unordered_map<PairKey, Pair, PairHash> pairs;

    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        Event(EventKind k, bool t, Collider* ca, Collider* cb) : kind(k), trigger(t), a(ca), b(cb) {}
        EventKind kind;
        bool trigger;
        Ref<Collider> a, b;
        uint32_t firstPoint = 0, numPoints = 0;
        Vector3 impulse;   // on a
        Vector3 relative;  // velocity of a minus b
    };
    std::vector<Event> events;
    std::vector<ContactPoint> points;  // as seen by the event's a side
    // Scratch per nesting depth of contact hooks, so nested exits do not clobber an outer delivery.
    struct Scratch {
        std::vector<Ref<Component>> comps;
        Collision collision;
    };
    std::vector<std::unique_ptr<Scratch>> scratch;
    int depth = 0;

    // Registration (from the components' enable and disable hooks).
    void RegisterCollider(Collider* c);
    void UnregisterCollider(Collider* c);
    void RegisterBody(Rigidbody* rb);
    void UnregisterBody(Rigidbody* rb);
    void ColliderShapeChanged(Collider* c);
    void BodyChanged(Rigidbody* rb, bool refilter);

    void ProcessPending();
    void Attach(Collider* c);
    // Takes the collider out of Bullet; sends its exits when asked.
    void Detach(Collider* c, bool sendExits);
    void RebuildBody(Rigidbody* rb);
    void RebuildDirty();
    void Sync();
    void SyncIfStale();
    void WriteBack();
    void CollectContacts();
    void Dispatch();
    void EndPairsOf(Collider* c);
    // The contact hooks overridden by the components of the objects c's messages reach.
    uint8_t ReceiversOf(Collider* c);
    // A static collider, or one whose body is asleep.
    static bool Resting(const Collider* c);
    void ApplyMaterial(Collider* c);
    void ApplyBodyMaterial(Rigidbody* rb);
    void Deliver(EventKind kind, bool trigger, Collider* self, Collider* other, const ContactPoint* pts, uint32_t n,
                 float normalSign, const Vector3& impulse, const Vector3& relative);

    btCollisionShape* BuildShape(const Collider* c, const Vector3& scale) const;
    btTransform ShapePose(const Collider* c) const;
    static btTransform ObjectPose(const Transform* t);
    static uint64_t WorldVersion(const Transform* t);
    static uint64_t LocalVersion(const Transform* t, const Transform* upTo);
    void WakeAround(const btVector3& mn, const btVector3& mx);
    void UpdateObject(Collider* c);

    Collider* ColliderOf(const btCollisionObject* o, int child) const;
    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const;
    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return !((ignore[a] >> b) & 1u);
    }
    static bool Accepts(const Collider* c, const QueryFilter& f);
    QueryFilter MakeFilter(int layerMask, int qti) const;
    Vector3 VelocityOf(const Collider* c) const;
    static PhysicsWorldImpl* Of(Collider* c);
    int MoveController(CharacterController* cc, const Vector3& motion);
    // Solid colliders a controller's sweeps stop at.
    bool ControllerBlockedBy(const Collider* cc, const btCollisionObject* o, int child) const;
};

}  // namespace engine
