/*
 * Answers ray, overlap and sphere sweep queries against the physics world. Each query gets the
 * world through World(), which syncs it first if stale, then builds a layer and trigger filter and
 * runs a Bullet test. The callbacks filter twice: by object before the detailed test, and by
 * collider on each hit. The raycasts share Cast and the overlaps share Overlap, while SphereCast
 * runs its own sweep.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

// Caps the query length, so an infinite maxDistance still gives a finite end point.
constexpr float kMaxQueryDistance = 1e6f;
// A hit this close to the start means the query began inside that collider.
constexpr btScalar kStartInside = 1e-7f;

PhysicsWorldImpl& World() {
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    w.SyncIfStale();
    return w;
}

// Object-level pre-filter; colliders inside a body's compound are checked per hit.
bool ProxyPasses(const PhysicsWorldImpl& w, const btBroadphaseProxy* proxy, const QueryFilter& f) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == PhysicsWorldImpl::kColliderObject)
        return PhysicsWorldImpl::Accepts(w.ColliderOf(o, -1), f);
    return o->getUserIndex() == PhysicsWorldImpl::kBodyObject;
}

// Works in two modes: it narrows down to the nearest hit, or keeps every accepted hit for Cast to
// sort.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorldImpl& w, QueryFilter f, bool all, const btVector3& from, const btVector3& to)
        : world(w), filter(f), collectAll(all), rayFrom(from), rayTo(to) {}
    const PhysicsWorldImpl& world;
    QueryFilter filter;
    bool collectAll;
    btVector3 rayFrom, rayTo;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(world, proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 means there
        // is no part information.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_collisionObject, child);
        if (!PhysicsWorldImpl::Accepts(c, filter) || r.m_hitFraction <= kStartInside) return m_closestHitFraction;
        // Bullet may give the normal in the object's local frame, in which case it is rotated into
        // world space.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.point = FromBt(rayFrom.lerp(rayTo, r.m_hitFraction));
        h.normal = FromBt(n.normalized());
        h.distance = static_cast<float>((rayTo - rayFrom).length() * r.m_hitFraction);
        h.collider = c;
        if (collectAll) {
            hits.push_back(h);
            // Returning the fraction unchanged keeps the ray at full length, so colliders behind
            // this one are still reported.
            return m_closestHitFraction;
        }
        // Shortening the ray to this hit leaves only nearer ones to be reported, so the last hit
        // stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, h);
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorldImpl& w, QueryFilter f, const btCollisionObject* q) : world(w), filter(f), query(q) {}
    const PhysicsWorldImpl& world;
    QueryFilter filter;
    const btCollisionObject* query;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(world, proxy, filter); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Contact points can be reported while the shapes are still slightly apart; only touching
        // or overlapping ones count.
        if (cp.getDistance() > 0.f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        Collider* c = world.ColliderOf(other->getCollisionObject(), other->m_index);
        // Several contact points can belong to one collider, which is listed once. The list
        // follows the order of the reports, not distance.
        if (PhysicsWorldImpl::Accepts(c, filter) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

// Keeps the nearest accepted hit of a swept shape; the other results mean something only when
// `hit` is true.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsWorldImpl& w, QueryFilter f) : world(w), filter(f) {}
    const PhysicsWorldImpl& world;
    QueryFilter filter;
    bool hit = false;
    Collider* collider = nullptr;
    btVector3 point, normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(world, proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_hitCollisionObject, child);
        if (!PhysicsWorldImpl::Accepts(c, filter) || r.m_hitFraction <= kStartInside) return m_closestHitFraction;
        // A hit no nearer than the current one is dropped, so of two equal fractions the first
        // reported stays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        collider = c;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Shared body of the raycasts. The direction is normalized, so its length does not affect the
// reach; without `all` the result holds at most one hit.
std::vector<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction qti, bool all) {
    PhysicsWorldImpl& w = World();
    // A near-zero direction has no usable heading. The negated comparison rejects NaN as well as
    // zero and negative distances.
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.f)) return {};
    float dist = std::min(maxDistance, kMaxQueryDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * dist);
    RayCallback cb(w, w.MakeFilter(layerMask, static_cast<int>(qti)), all, from, to);
    w.world->rayTest(from, to, cb);
    if (all) {
        // The pass below relies on this order to keep the nearest hit per collider: with distances
        // 5 and 2 on one collider and 3 on another, 2 and 3 remain.
        std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        // A body's collider can be reported once per shape part: keep the nearest.
        std::vector<RaycastHit> unique;
        for (const RaycastHit& h : cb.hits)
            if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
                unique.push_back(h);
        return unique;
    }
    return cb.hits;
}

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                               QueryTriggerInteraction qti) {
    PhysicsWorldImpl& w = World();
    // The probe is a temporary that is never added to the world, so it needs no removal
    // afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb(w, w.MakeFilter(layerMask, static_cast<int>(qti)), &probe);
    w.world->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
    return !Cast(origin, direction, maxDistance, layerMask, qti, false).empty();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction qti) {
    auto hits = Cast(origin, direction, maxDistance, layerMask, qti, false);
    // On a miss hitInfo keeps the value the caller passed in.
    if (hits.empty()) return false;
    hitInfo = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction qti) {
    return Cast(origin, direction, maxDistance, layerMask, qti, true);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction qti) {
    // A zero or negative radius becomes a tiny sphere, so the query acts almost as a point test.
    btSphereShape shape(std::max(radius, 1e-4f));
    return Overlap(shape, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, qti);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask, QueryTriggerInteraction qti) {
    // The sign of an extent is ignored, and a flat side gets a minimal thickness so that the box
    // keeps some volume.
    btVector3 half(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                   std::max(std::fabs(halfExtents.z), 1e-4f));
    btBoxShape shape(half);
    // The margin is at most a quarter of the thinnest half extent, so it does not swallow a thin
    // box: a half extent of 0.5 allows the full 0.04, while 0.05 brings it down to 0.0125.
    shape.setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
    return Overlap(shape, btTransform(ToBt(orientation), ToBt(center)), layerMask, qti);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    PhysicsWorldImpl& w = World();
    // Applies the same limits as Cast, and likewise leaves hitInfo untouched when nothing is
    // found.
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.f)) return false;
    float dist = std::min(maxDistance, kMaxQueryDistance);
    Vector3 dir = direction.normalized();
    btSphereShape shape(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
    SweepCallback cb(w, w.MakeFilter(layerMask, static_cast<int>(qti)));
    w.world->convexSweepTest(&shape, from, to, cb);
    if (!cb.hit) return false;
    hitInfo.point = FromBt(cb.point);
    hitInfo.normal = FromBt(cb.normal.normalized());
    // This is how far the sphere's centre travels, not the distance to the contact point: a wall
    // 10 away straight ahead and a radius of 1 give about 9.
    hitInfo.distance = dist * cb.m_closestHitFraction;
    hitInfo.collider = cb.collider;
    return true;
}

}  // namespace engine
