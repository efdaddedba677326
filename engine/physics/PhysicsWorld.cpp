/*
 * Keeps a Bullet dynamics world in step with the engine's transforms, colliders and rigid bodies,
 * and turns Bullet's contacts into enter, stay and exit hooks. Registration queues a component,
 * and the next Sync puts it into the Bullet world: solid colliders under a rigid body are merged
 * into that body's shape, while the others get a collision object of their own. Simulate syncs,
 * steps once, writes dynamic poses back and gathers contact events, which Dispatch delivers in the
 * separate contacts phase. Moves are noticed by comparing a stored sum of transform versions with
 * a fresh one, so code here that writes a transform must also store the new sum. The step counter
 * ties the parts together: it stamps touching pairs and tells queries whether the last sync is
 * still current.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Hands Bullet's broadphase pair test to PairAllowed. With such a callback installed, Bullet no
// longer looks at the collision groups and masks of the proxies, so the rules in PairAllowed alone
// decide which objects may collide.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorldImpl& w) : impl(w) {}
    const PhysicsWorldImpl& impl;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return impl.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// What PairAllowed needs to know about one side of a pair. noSolid marks a rigid body without
// solid colliders, which carries just the placeholder shape.
struct RoleInfo {
    PhysicsRole role = PhysicsRole::Static;
    bool trigger = false;
    bool noSolid = false;
    const Rigidbody* body = nullptr;
    const Collider* controller = nullptr;
    int layer = 0;
};

// Returns the magnitude of a size or scale, at least 1e-4, so that a shape never gets a zero or
// negative dimension: -2 gives 2 and 0 gives 0.0001.
float Safe(float v) { return std::fabs(v) < 1e-4f ? 1e-4f : std::fabs(v); }

// Collects overlapping bodies in a box so they can be woken.
struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The upcast gives null for plain collision objects, and static or kinematic bodies have
        // no sleep to be woken from, so dynamic bodies alone are activated.
        if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------- construction

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e) : engine(e) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to the four helpers made above, so they must exist first and
    // outlive it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Sleeping and static objects keep their boxes; moved ones are updated where they move.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    // Stands in as the shape of a body that has no solid collider yet or whose real shape is being
    // replaced, because a Bullet body needs a shape. It is shared by the bodies and owned here.
    placeholder = std::make_unique<btSphereShape>(0.5f);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // The world goes before the components: free every Bullet object they point to.
    for (Collider* c : colliders) {
        // Passing false keeps hooks from running during teardown. Colliders go before bodies
        // because detaching a solid one still edits its body's shape and list.
        if (c->state_ == Collider::State::Live) Detach(c, false);
        c->state_ = Collider::State::Off;
        c->index_ = -1;
    }
    for (Rigidbody* rb : bodies) {
        if (rb->inWorld_) world->removeRigidBody(rb->body_);
        delete rb->body_;
        delete rb->ownShape_;
        rb->body_ = nullptr;
        rb->ownShape_ = nullptr;
        rb->inWorld_ = false;
        rb->index_ = -1;
        rb->solids_.clear();
    }
    // Unhooks the filter so that the world cannot call into it while the members are being
    // destroyed.
    world->getPairCache()->setOverlapFilterCallback(nullptr);
}

// Reads the optional layers.json, then joins the frame phases. A malformed pair or an unknown
// layer name is logged and skipped, and a standard exception while reading is logged too; pairs
// accepted before it stay in force.
PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {
    auto path = engine.contentFolder() / "layers.json";
    if (std::filesystem::exists(path)) {
        try {
            nlohmann::json j = ContentLoader::ParseFile(path);
            if (j.is_object() && j.contains("ignoreCollisions")) {
                const auto& list = j["ignoreCollisions"];
                if (!list.is_array()) throw ContentError(path.string(), "ignoreCollisions", "expected a list of layer pairs");
                for (const auto& pair : list) {
                    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                        Log::Error("{}: ignoreCollisions: expected a pair of layer names, got {}", path.string(),
                                   json_input::Short(pair));
                        continue;
                    }
                    int a = LayerMask::NameToLayer(pair[0].get<std::string>());
                    int b = LayerMask::NameToLayer(pair[1].get<std::string>());
                    if (a < 0 || b < 0) {
                        Log::Error("{}: ignoreCollisions: unknown layer in {}", path.string(), json_input::Short(pair));
                        continue;
                    }
                    IgnoreLayerCollision(a, b, true);
                }
            }
        } catch (const std::exception& ex) {
            Log::Error("{}", ex.what());
        }
    }
    // Both hooks capture this, so the destructor has to remove them before the object is gone.
    impl_->hookPhysics = engine.AddPhaseHook(FramePhase::Physics, [this] { Simulate(Time::fixedDeltaTime()); });
    impl_->hookContacts = engine.AddPhaseHook(FramePhase::Contacts, [this] { DispatchContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
    impl_->engine.RemovePhaseHook(impl_->hookPhysics);
    impl_->engine.RemovePhaseHook(impl_->hookContacts);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().Module<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Bodies are created with BT_DISABLE_WORLD_GRAVITY, so the world's own setGravity passes them
// over. Their properties are therefore applied again one by one, and they are woken because a
// sleeping body would not start to fall.
void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies) {
        rb->ApplyProps();
        if (rb->body_) rb->body_->activate(true);
    }
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->hitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->hitTriggers = hit; }

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->LayersCollide(a, b); }

// Keeps the table of ignored layers symmetric, so a lookup gives the same answer in either order.
// Ignoring 3 and 5 sets bit 5 (32) in ignore[3] and bit 3 (8) in ignore[5]. Layers outside 0 to 31
// are logged and change nothing, as they would index past the table or shift too far.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0 to 31, got {} and {}", a, b);
        return;
    }
    if (ignore) {
        impl_->ignore[a] |= 1u << b;
        impl_->ignore[b] |= 1u << a;
    } else {
        impl_->ignore[a] &= ~(1u << b);
        impl_->ignore[b] &= ~(1u << a);
    }
}

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

// Runs one physics step. The order matters: moves made by code go in before the step, the
// resulting poses come out after it, and contacts are read last. With a dt of zero or less it
// still syncs but does not step.
void PhysicsWorld::Simulate(float dt) {
    auto& w = *impl_;
    w.Sync();
    if (dt <= 0.f) return;
    for (Rigidbody* rb : w.bodies) rb->ApplyDamping(dt);
    // With zero substeps allowed, Bullet takes a single step of exactly dt and keeps no leftover
    // time, so the fixed timing is left to the engine's frame phases.
    w.world->stepSimulation(dt, 0, dt);
    // Must come before CollectContacts, which stamps pairs with this number and treats a pair with
    // an older stamp as ended.
    ++w.steps;
    w.WriteBack();
    w.CollectContacts();
    // The transforms and Bullet agree after WriteBack, so queries later in this frame need no
    // second sync unless something is queued.
    w.syncStep = w.steps;
    w.syncFrame = Time::frameCount();
}

void PhysicsWorld::DispatchContacts() { impl_->Dispatch(); }

// Ignores its argument and gives the world of the current engine, or null when there is no engine
// or it has no physics module.
PhysicsWorldImpl* PhysicsWorldImpl::Of(Collider*) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? &w->impl() : nullptr;
}

// ---------------------------------------------------------------- poses and versions

uint64_t PhysicsWorldImpl::WorldVersion(const Transform* t) {
    uint64_t v = 0;
    for (; t; t = t->parent()) v += t->version() + 1;
    return v;
}

// The same sum, stopping before upTo. For a collider below a body it leaves out the body's own
// movement, which does not alter the shape's place within the body.
uint64_t PhysicsWorldImpl::LocalVersion(const Transform* t, const Transform* upTo) {
    uint64_t v = 0;
    for (; t && t != upTo; t = t->parent()) v += t->version() + 1;
    return v;
}

// Carries no scale, because Bullet poses are rigid; scale is built into the shapes instead.
btTransform PhysicsWorldImpl::ObjectPose(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// World pose of the collider's shape, with its centre offset scaled by c->scale_. That is the
// scale the shape was built with, so it must be refreshed before this is called. A centre of (0,
// 1, 0) at scale 2 lies 2 units along the object's rotated y axis.
btTransform PhysicsWorldImpl::ShapePose(const Collider* c) const {
    const Transform* t = c->transform();
    ShapeDesc d = c->Describe();
    Vector3 offset = Vector3::Scale(d.center, c->scale_);
    // A character controller stays upright: its shape takes the position but not the rotation of
    // its object.
    if (c->isController_) return btTransform(btQuaternion::getIdentity(), ToBt(t->position() + offset));
    Quaternion q = t->rotation();
    return btTransform(ToBt(q), ToBt(t->position() + q * offset));
}

// Makes a new shape with scale s built in; the caller owns it. Box, sphere and capsule use the
// magnitudes in a, with a small floor, so mirrored or flattened objects still give valid sizes.
btCollisionShape* PhysicsWorldImpl::BuildShape(const Collider* c, const Vector3& s) const {
    ShapeDesc d = c->Describe();
    Vector3 a{Safe(s.x), Safe(s.y), Safe(s.z)};
    switch (d.kind) {
        // The margin is the smaller of 0.04 and a quarter of the thinnest half extent: halves of
        // 0.5, 0.5 and 0.08 give 0.02.
        case ShapeDesc::Kind::Box: {
            btVector3 half(Safe(d.halfExtents.x * a.x), Safe(d.halfExtents.y * a.y), Safe(d.halfExtents.z * a.z));
            auto* box = new btBoxShape(half);
            // Bullet keeps the margin inside a box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
            return box;
        }
        case ShapeDesc::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 3,
            // 2) becomes 1.5.
            return new btSphereShape(Safe(d.radius * std::max({a.x, a.y, a.z})));
        case ShapeDesc::Kind::Capsule: {
            int axis = std::clamp(d.axis, 0, 2);
            float radial = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
            float r = Safe(d.radius * radial);
            // Bullet wants the length of the straight middle part without the two caps. Radius 0.5
            // and height 2 along y at scale (1, 2, 1) give r = 0.5 and h = 4 - 1 = 3. A height
            // below two radii gives 0, which is a sphere.
            float h = std::max(0.f, d.height * a[axis] - 2.f * r);
            if (axis == 0) return new btCapsuleShapeX(r, h);
            if (axis == 2) return new btCapsuleShapeZ(r, h);
            return new btCapsuleShape(r, h);
        }
        case ShapeDesc::Kind::Convex: {
            // Without points there is no hull to build, so a scaled unit box takes its place.
            if (!d.points || d.points->empty()) return new btBoxShape(btVector3(0.5f * a.x, 0.5f * a.y, 0.5f * a.z));
            auto* hull = new btConvexHullShape();
            // Points take the signed scale s rather than a, so a negative scale mirrors the hull.
            // Passing false puts off the bounding box update, which recalcLocalAabb then does once
            // for the whole hull.
            for (const Vector3& p : *d.points) hull->addPoint(ToBt(Vector3::Scale(p, s)), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    return new btSphereShape(0.5f);
}

// Wakes dynamic bodies whose boxes meet this one. The extra 0.05 on each side reaches bodies that
// rest against the object without overlapping it. A sleeping body would otherwise not notice that
// its support had moved or gone.
void PhysicsWorldImpl::WakeAround(const btVector3& mn, const btVector3& mx) {
    WakeCallback cb;
    broadphase->aabbTest(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f), cb);
}

// Moves a collider that has its own collision object. For a solid static one it also wakes bodies
// in the union of the old and new boxes: those that leaned on it where it was, and those it now
// touches.
void PhysicsWorldImpl::UpdateObject(Collider* c) {
    btCollisionObject* o = c->object_;
    btVector3 mn0, mx0;
    bool wasStatic = o->isStaticObject();
    if (wasStatic) o->getCollisionShape()->getAabb(o->getWorldTransform(), mn0, mx0);
    o->setWorldTransform(ShapePose(c));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    // The world does not refresh boxes of inactive objects by itself, so without this call the
    // broadphase would go on using the old place.
    world->updateSingleAabb(o);
    if (wasStatic && !c->isTrigger_) {
        btVector3 mn1, mx1;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn1, mx1);
        mn0.setMin(mn1);
        mx0.setMax(mx1);
        WakeAround(mn0, mx0);
    }
}

// ---------------------------------------------------------------- registration

void PhysicsWorldImpl::RegisterCollider(Collider* c) {
    if (c->state_ != Collider::State::Off) return;
    c->state_ = Collider::State::Pending;
    c->index_ = static_cast<int>(colliders.size());
    colliders.push_back(c);
    if (!c->queued_) {
        c->queued_ = true;
        pendingColliders.emplace_back(c);
    }
}

void PhysicsWorldImpl::UnregisterCollider(Collider* c) {
    if (c->state_ == Collider::State::Off) return;
    // Detaches while the state is still Live, so the exit hooks run with the collider's body link
    // intact. A waiting queue entry may stay behind; ProcessPending drops it when it finds the
    // state Off.
    if (c->state_ == Collider::State::Live) Detach(c, true);
    c->state_ = Collider::State::Off;
    SwapRemove(colliders, c);
}

// Creates the Bullet body at once but leaves it out of the world. Marking it dirty makes
// RebuildBody add it at the next Sync, when its colliders have been attached.
void PhysicsWorldImpl::RegisterBody(Rigidbody* rb) {
    if (rb->body_) return;
    btVector3 inertia(0, 0, 0);
    placeholder->calculateLocalInertia(std::max(rb->mass_, 1e-4f), inertia);
    // Bullet takes a mass of 0 to mean static, hence the floor of 1e-4. No motion state is given,
    // since Sync and WriteBack carry the poses themselves.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass_, 1e-4f), nullptr, placeholder.get(), inertia);
    info.m_startWorldTransform = ObjectPose(rb->transform());
    info.m_friction = 0.6f;
    info.m_restitution = 0.f;
    info.m_linearSleepingThreshold = 0.2f;
    info.m_angularSleepingThreshold = 0.2f;
    rb->body_ = new btRigidBody(info);
    rb->body_->setUserPointer(rb);
    rb->body_->setUserIndex(kBodyObject);
    // Keeps the world from overwriting the body's gravity when the body is added or the world's
    // gravity changes.
    rb->body_->setFlags(rb->body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Restores the velocities that UnregisterBody saved, so a body that is switched off and on
    // again keeps its motion.
    rb->body_->setLinearVelocity(ToBt(rb->pendingVelocity_));
    rb->body_->setAngularVelocity(ToBt(rb->pendingAngular_));
    rb->worldVersion_ = WorldVersion(rb->transform());
    rb->index_ = static_cast<int>(bodies.size());
    bodies.push_back(rb);
    rb->ApplyProps();
    rb->shapeDirty_ = true;
    // Pushed without testing shapeDirty_: UnregisterBody removes the list entry but leaves the
    // flag as it was, so a set flag does not prove that the body is listed.
    dirtyBodies.push_back(rb);
    if (!rb->queued_) {
        rb->queued_ = true;
        pendingBodies.emplace_back(rb);
    }
    // Colliders below it that are already simulated now move with it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(false)) {
        if (c->state_ != Collider::State::Live) continue;
        // Detaching sends exits and queues the collider again, so that the next Attach walks up
        // its parents and finds this body.
        Detach(c, true);
        c->state_ = Collider::State::Pending;
        if (!c->queued_) {
            c->queued_ = true;
            pendingColliders.emplace_back(c);
        }
    }
}

// Takes the body out of the world and frees it. Its colliders go back to Pending, and the next
// Attach links them to a body or controller further up, or makes them static.
void PhysicsWorldImpl::UnregisterBody(Rigidbody* rb) {
    if (!rb->body_) return;
    if (rb->inWorld_) world->removeRigidBody(rb->body_);
    rb->inWorld_ = false;
    rb->pendingVelocity_ = FromBt(rb->body_->getLinearVelocity());
    rb->pendingAngular_ = FromBt(rb->body_->getAngularVelocity());
    // Gathered first, because Detach clears c->body_ and runs exit hooks, which may change the
    // collider list during the walk.
    std::vector<Collider*> attached;
    for (Collider* c : colliders)
        if (c->body_ == rb) attached.push_back(c);
    for (Collider* c : attached) {
        if (c->state_ != Collider::State::Live) continue;
        Detach(c, true);
        c->state_ = Collider::State::Pending;
        if (!c->queued_) {
            c->queued_ = true;
            pendingColliders.emplace_back(c);
        }
    }
    delete rb->body_;
    delete rb->ownShape_;
    rb->body_ = nullptr;
    rb->ownShape_ = nullptr;
    rb->solids_.clear();
    // Detach may just have listed the body as dirty, so this must follow the loop above. The list
    // holds raw pointers and would otherwise keep one to a body that is no longer registered.
    dirtyBodies.erase(std::remove(dirtyBodies.begin(), dirtyBodies.end(), rb), dirtyBodies.end());
    SwapRemove(bodies, rb);
}

// Makes the next Sync rebuild the shape. The sum ~0 is not one that real versions reach, so the
// stored value no longer matches. Colliders that are not live need no mark, since Attach builds
// their shape from scratch.
void PhysicsWorldImpl::ColliderShapeChanged(Collider* c) {
    if (c->state_ != Collider::State::Live) return;
    c->shapeDirty_ = true;
    c->worldVersion_ = ~0ull;
    c->localVersion_ = ~0ull;
}

// A refilter marks the body dirty. RebuildBody then removes it and adds it again, which drops its
// cached pairs and has the pair filter asked afresh.
void PhysicsWorldImpl::BodyChanged(Rigidbody* rb, bool refilter) {
    if (!rb->body_) return;
    if (refilter && !rb->shapeDirty_) {
        rb->shapeDirty_ = true;
        dirtyBodies.push_back(rb);
    }
}

// Attaches waiting colliders before rebuilding bodies, so a body with several new colliders is
// assembled once. The lists are moved out first, so whatever is queued meanwhile lands in a new
// list. Entries whose component is gone, or was switched off again, are skipped.
void PhysicsWorldImpl::ProcessPending() {
    if (!pendingBodies.empty()) {
        auto list = std::move(pendingBodies);
        pendingBodies.clear();
        for (auto& r : list)
            if (Rigidbody* rb = r.Get()) rb->queued_ = false;
    }
    if (!pendingColliders.empty()) {
        auto list = std::move(pendingColliders);
        pendingColliders.clear();
        for (auto& r : list) {
            Collider* c = r.Get();
            if (!c) continue;
            c->queued_ = false;
            if (c->state_ == Collider::State::Pending) Attach(c);
        }
    }
    RebuildDirty();
}

// Finds what the collider belongs to, builds its shape and makes it live. The nearest ancestor
// with a registered rigid body or an enabled controller wins; on one object the body is tried
// first. A solid collider on a body gets no object of its own and waits for RebuildBody to merge
// it.
void PhysicsWorldImpl::Attach(Collider* c) {
    c->body_ = nullptr;
    c->controller_ = nullptr;
    if (c->isController_) {
        c->controller_ = static_cast<CharacterController*>(c);
    } else {
        for (Transform* t = c->transform(); t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (auto* rb = go->GetComponent<Rigidbody>(); rb && rb->body_) {
                c->body_ = rb;
                break;
            }
            if (auto* cc = go->GetComponent<CharacterController>(); cc && cc->state_ != Collider::State::Off) {
                c->controller_ = cc;
                break;
            }
        }
    }
    c->scale_ = c->transform()->lossyScale();
    c->shape_ = BuildShape(c, c->scale_);
    c->shapeDirty_ = false;
    c->touching_ = 0;
    // The owning body may differ from last time, so the cached hook mask is dropped.
    c->receiverStamp_ = 0;
    if (c->body_ && !c->isTrigger_) {
        Rigidbody* rb = c->body_;
        c->solidIndex_ = static_cast<int>(rb->solids_.size());
        rb->solids_.push_back(c);
        c->localVersion_ = LocalVersion(c->transform(), rb->transform());
        if (!rb->shapeDirty_) {
            rb->shapeDirty_ = true;
            dirtyBodies.push_back(rb);
        }
    } else {
        auto* o = new btCollisionObject();
        o->setCollisionShape(c->shape_);
        o->setUserPointer(c);
        o->setUserIndex(kColliderObject);
        o->setFriction(c->friction_);
        o->setRestitution(c->bounciness_);
        int flags = o->getCollisionFlags();
        if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Kinematic marks objects that follow a body or controller. The rest are static, and
        // UpdateObject wakes their neighbours if they do move.
        bool mover = c->body_ || c->controller_;
        flags |= mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o->setCollisionFlags(flags);
        c->object_ = o;
        o->setWorldTransform(ShapePose(c));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        // The pair filter can run as soon as the object is added, so the pose, user data, flags
        // and owner links must be set by now.
        world->addCollisionObject(o);
        // Movers and triggers stay awake so their boxes follow and sleeping bodies inside are seen.
        if (mover) o->forceActivationState(DISABLE_DEACTIVATION);
        else o->forceActivationState(c->isTrigger_ ? ACTIVE_TAG : ISLAND_SLEEPING);
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        WakeAround(mn, mx);
    }
    c->worldVersion_ = WorldVersion(c->transform());
    c->state_ = Collider::State::Live;
}

// Undoes Attach. Exits come first, while the body link that Deliver needs is still there; the
// shape is deleted last, once neither the object nor the body uses it.
void PhysicsWorldImpl::Detach(Collider* c, bool sendExits) {
    if (sendExits) EndPairsOf(c);
    else c->touching_ = 0;
    if (c->object_) {
        btVector3 mn, mx;
        c->object_->getCollisionShape()->getAabb(c->object_->getWorldTransform(), mn, mx);
        world->removeCollisionObject(c->object_);
        delete c->object_;
        c->object_ = nullptr;
        // Runs after the removal, so woken bodies no longer find the old support. The box was read
        // above, while the object still existed.
        WakeAround(mn, mx);
    } else if (Rigidbody* rb = c->body_) {
        auto& s = rb->solids_;
        s.erase(std::remove(s.begin(), s.end(), c), s.end());
        // A collider's position in solids_ is also its child index in the compound shape, which is
        // how ColliderOf finds it from a contact.
        for (size_t i = 0; i < s.size(); ++i) s[i]->solidIndex_ = static_cast<int>(i);
        // The body may use this shape directly: take it out until it is rebuilt.
        if (rb->inWorld_) {
            world->removeRigidBody(rb->body_);
            rb->inWorld_ = false;
        }
        rb->body_->setCollisionShape(placeholder.get());
        rb->body_->activate(true);
        if (!rb->shapeDirty_) {
            rb->shapeDirty_ = true;
            dirtyBodies.push_back(rb);
        }
    }
    delete c->shape_;
    c->shape_ = nullptr;
    c->body_ = nullptr;
    c->controller_ = nullptr;
    c->solidIndex_ = -1;
}

void PhysicsWorldImpl::RebuildDirty() {
    if (dirtyBodies.empty()) return;
    auto list = std::move(dirtyBodies);
    dirtyBodies.clear();
    // A body listed twice is rebuilt once, because RebuildBody clears the flag.
    for (Rigidbody* rb : list)
        if (rb->body_ && rb->shapeDirty_) RebuildBody(rb);
}

// Puts the body's shape together from its solid colliders and adds the body to the world again,
// which also gives it fresh pairs. Without solids it keeps the placeholder, and PairAllowed then
// rejects its pairs.
void PhysicsWorldImpl::RebuildBody(Rigidbody* rb) {
    btRigidBody* body = rb->body_;
    if (rb->inWorld_) {
        world->removeRigidBody(body);
        rb->inWorld_ = false;
    }
    // Scale changes of the body's object rebuild its colliders' shapes too.
    for (Collider* c : rb->solids_) {
        Vector3 s = c->transform()->lossyScale();
        if (c->shapeDirty_ || !(s == c->scale_)) {
            delete c->shape_;
            c->scale_ = s;
            c->shape_ = BuildShape(c, s);
            c->shapeDirty_ = false;
        }
        c->localVersion_ = LocalVersion(c->transform(), rb->transform());
    }
    btTransform pose = ObjectPose(rb->transform());
    body->setCollisionShape(placeholder.get());
    delete rb->ownShape_;
    rb->ownShape_ = nullptr;
    btCollisionShape* shape = placeholder.get();
    // One collider on the body's own object with no centre offset has the same pose as the body,
    // so its shape is used directly. ownShape_ stays null then, which tells ColliderOf that there
    // are no child indices.
    if (rb->solids_.size() == 1 && rb->solids_[0]->gameObject() == rb->gameObject() &&
        rb->solids_[0]->Describe().center == Vector3::zero()) {
        shape = rb->solids_[0]->shape_;
    } else if (!rb->solids_.empty()) {
        auto* compound = new btCompoundShape(true, static_cast<int>(rb->solids_.size()));
        // Children are placed relative to the body: with an unrotated body at (0, 5, 0) and a
        // shape at (0, 6, 0), the child sits at (0, 1, 0). They are added in the order of solids_,
        // so the indices agree.
        btTransform inv = pose.inverse();
        for (Collider* c : rb->solids_) compound->addChildShape(inv * ShapePose(c), c->shape_);
        rb->ownShape_ = compound;
        shape = compound;
    }
    body->setCollisionShape(shape);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    rb->worldVersion_ = WorldVersion(rb->transform());
    rb->shapeDirty_ = false;
    rb->ApplyProps();
    ApplyBodyMaterial(rb);
    world->addRigidBody(body);
    rb->inWorld_ = true;
    // A kinematic body is kept awake so that its moves are seen. A dynamic one that was asleep
    // stays asleep, unless Detach or a move has woken it.
    if (rb->isKinematic_) body->forceActivationState(DISABLE_DEACTIVATION);
    else if (body->getActivationState() != ISLAND_SLEEPING) body->activate(true);
    // Simulate passes positive steps to ApplyDamping, so this value matches none of them.
    rb->dampingDt_ = -1.f;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorldImpl::SyncIfStale() {
    int64_t frame = Time::frameCount();
    if (syncFrame == frame && syncStep == steps && pendingColliders.empty() && pendingBodies.empty() &&
        dirtyBodies.empty())
        return;
    Sync();
}

// Carries changes made by code into Bullet. Pending components come first so that they take part,
// and bodies found dirty on the way are rebuilt at the end, once each.
void PhysicsWorldImpl::Sync() {
    ProcessPending();
    for (Rigidbody* rb : bodies) {
        if (!rb->inWorld_) continue;
        uint64_t v = WorldVersion(rb->transform());
        if (v == rb->worldVersion_) continue;
        rb->worldVersion_ = v;
        btTransform pose = ObjectPose(rb->transform());
        btRigidBody* body = rb->body_;
        body->setWorldTransform(pose);
        // Bullet works out a kinematic body's velocity from the gap between its interpolation pose
        // and its world pose. The old interpolation pose is therefore kept: a move of 0.1 in a
        // step of 0.02 pushes others at speed 5. For a dynamic body such a move is a teleport, so
        // both poses are set.
        if (!rb->isKinematic_) {
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
        world->updateSingleAabb(body);
        for (Collider* c : rb->solids_)
            if (!(c->transform()->lossyScale() == c->scale_) && !rb->shapeDirty_) {
                rb->shapeDirty_ = true;
                dirtyBodies.push_back(rb);
            }
    }
    for (Collider* c : colliders) {
        if (c->state_ != Collider::State::Live) continue;
        // A live collider without an object is part of a body. The loop above has carried its
        // body's movement, so a rebuild is needed only for a new shape or a move relative to the
        // body.
        if (!c->object_) {
            Rigidbody* rb = c->body_;
            if (c->shapeDirty_ || LocalVersion(c->transform(), rb->transform()) != c->localVersion_) {
                if (!rb->shapeDirty_) {
                    rb->shapeDirty_ = true;
                    dirtyBodies.push_back(rb);
                }
            }
            continue;
        }
        uint64_t v = WorldVersion(c->transform());
        if (v == c->worldVersion_ && !c->shapeDirty_) continue;
        c->worldVersion_ = v;
        Vector3 s = c->transform()->lossyScale();
        if (c->shapeDirty_ || !(s == c->scale_)) {
            // The old shape is freed once the object points to the new one, and the stored scale
            // is updated before UpdateObject asks ShapePose for the pose.
            btCollisionShape* old = c->shape_;
            c->scale_ = s;
            c->shape_ = BuildShape(c, s);
            c->object_->setCollisionShape(c->shape_);
            delete old;
            c->shapeDirty_ = false;
            // A new shape needs fresh pairs.
            world->getPairCache()->cleanProxyFromPairs(c->object_->getBroadphaseHandle(), dispatcher.get());
        }
        UpdateObject(c);
    }
    RebuildDirty();
    syncFrame = Time::frameCount();
    syncStep = steps;
}

// Copies simulated poses to the transforms. Kinematic bodies are left out because code sets their
// pose, and sleeping ones because they have not moved.
void PhysicsWorldImpl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        if (!rb->inWorld_ || rb->isKinematic_ || !rb->body_->isActive()) continue;
        const btTransform& t = rb->body_->getWorldTransform();
        Transform* tr = rb->transform();
        tr->SetPosition(FromBt(t.getOrigin()));
        tr->SetRotation(FromBt(t.getRotation()));
        // Records the sum after our own write. Otherwise the next Sync would take it for a move by
        // code, teleport the body and wake it, and it could not come to rest.
        rb->worldVersion_ = WorldVersion(tr);
    }
    // Triggers on bodies follow their body.
    for (Collider* c : colliders) {
        if (c->state_ != Collider::State::Live || !c->object_ || !c->body_) continue;
        // Sync has already placed the triggers of a kinematic body, and the step does not move its
        // transform.
        if (c->body_->isKinematic_) continue;
        uint64_t v = WorldVersion(c->transform());
        if (v == c->worldVersion_) continue;
        c->worldVersion_ = v;
        c->object_->setWorldTransform(ShapePose(c));
        world->updateSingleAabb(c->object_);
    }
}

// ---------------------------------------------------------------- pair rules

Collider* PhysicsWorldImpl::ColliderOf(const btCollisionObject* o, int child) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    const auto& s = rb->solids_;
    if (s.empty()) return nullptr;
    if (!rb->ownShape_) return s[0];
    if (child >= 0 && static_cast<size_t>(child) < s.size()) return s[static_cast<size_t>(child)];
    return nullptr;
}

namespace {
// Reads role and layer for one side. A body is judged by the layer of its own object, whatever
// layers its child colliders have; a collider with its own object uses its own layer.
RoleInfo RoleOf(const btCollisionObject* o) {
    RoleInfo r;
    if (o->getUserIndex() == PhysicsWorldImpl::kColliderObject) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        r.trigger = c->isTrigger();
        r.layer = c->gameObject()->layer();
        r.body = c->attachedRigidbody();
        if (r.body) r.role = r.body->isKinematic() ? PhysicsRole::Kinematic : PhysicsRole::Dynamic;
        return r;
    }
    auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
    r.body = rb;
    r.layer = rb->gameObject()->layer();
    r.role = rb->isKinematic() ? PhysicsRole::Kinematic : PhysicsRole::Dynamic;
    return r;
}
}  // namespace

// Decides whether two objects may form a pair. Parts of the same body or the same controller never
// meet, and ignored layers are refused. After that a dynamic side is enough; without one, the pair
// needs a trigger and a side that can move. So a kinematic body meets a static trigger, but a
// controller and a solid wall form no pair here.
bool PhysicsWorldImpl::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    if (!o0 || !o1) return false;
    int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
    if ((k0 != kColliderObject && k0 != kBodyObject) || (k1 != kColliderObject && k1 != kBodyObject)) return false;
    RoleInfo r0 = RoleOf(o0), r1 = RoleOf(o1);
    const Collider* cc0 = nullptr;
    const Collider* cc1 = nullptr;
    if (k0 == kColliderObject) {
        auto* c = static_cast<const Collider*>(o0->getUserPointer());
        cc0 = c->controller_;
        if (cc0 && !r0.body) r0.role = PhysicsRole::Controller;
    } else {
        r0.noSolid = static_cast<const Rigidbody*>(o0->getUserPointer())->solids_.empty();
    }
    if (k1 == kColliderObject) {
        auto* c = static_cast<const Collider*>(o1->getUserPointer());
        cc1 = c->controller_;
        if (cc1 && !r1.body) r1.role = PhysicsRole::Controller;
    } else {
        r1.noSolid = static_cast<const Rigidbody*>(o1->getUserPointer())->solids_.empty();
    }
    if (r0.noSolid || r1.noSolid) return false;
    if (r0.body && r0.body == r1.body) return false;
    if (cc0 && cc0 == cc1) return false;
    if (!LayersCollide(r0.layer, r1.layer)) return false;
    if (r0.role == PhysicsRole::Dynamic || r1.role == PhysicsRole::Dynamic) return true;
    if (!r0.trigger && !r1.trigger) return false;
    return r0.role != PhysicsRole::Static || r1.role != PhysicsRole::Static;
}

Vector3 PhysicsWorldImpl::VelocityOf(const Collider* c) const {
    if (c->body_ && c->body_->body_) return FromBt(c->body_->body_->getLinearVelocity());
    if (c->controller_) return static_cast<const CharacterController*>(c->controller_)->velocity();
    return Vector3::zero();
}

// ---------------------------------------------------------------- contacts

namespace {
uint8_t HookBit(PhysicsWorldImpl::EventKind kind, bool trigger) {
    using K = PhysicsWorldImpl::EventKind;
    if (trigger) return kind == K::Enter ? kTriggerEnterHook : kind == K::Stay ? kTriggerStayHook : kTriggerExitHook;
    return kind == K::Enter ? kCollisionEnterHook : kind == K::Stay ? kCollisionStayHook : kCollisionExitHook;
}
}  // namespace

// Turns this step's manifolds into events. pairs lasts from step to step: a pair not seen before
// gives Enter, a known one Stay, and one without a contact this step gives Exit.
void PhysicsWorldImpl::CollectContacts() {
    events.clear();
    points.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int nc = m->getNumContacts();
        if (nc == 0) continue;
        const btManifoldPoint& p0 = m->getContactPoint(0);
        Collider* c0 = ColliderOf(m->getBody0(), p0.m_index0);
        Collider* c1 = ColliderOf(m->getBody1(), p0.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (c0->state_ != Collider::State::Live || c1->state_ != Collider::State::Live) continue;
        const bool trigger = c0->isTrigger_ || c1->isTrigger_;
        float minD = p0.getDistance();
        for (int j = 1; j < nc; ++j) minD = std::min(minD, m->getContactPoint(j).getDistance());
        // Bullet can keep contact points for shapes that are slightly apart. Triggers need real
        // overlap, a distance below 0, while solids count as touching from kContactOffset inwards.
        if (trigger ? minD >= 0.f : minD >= kContactOffset) continue;
        // Orders the two by instance ID, so a pair has one key whichever side Bullet calls body0:
        // IDs 7 and 3 give the key {3, 7}.
        const bool flip = c0->GetInstanceID() > c1->GetInstanceID();
        Collider* a = flip ? c1 : c0;
        Collider* b = flip ? c0 : c1;
        auto [it, inserted] = pairs.try_emplace(PairKey{a->GetInstanceID(), b->GetInstanceID()});
        Pair& pr = it->second;
        if (inserted) {
            pr.a = a;
            pr.b = b;
            pr.trigger = trigger;
            ++a->touching_;
            ++b->touching_;
        } else if (pr.stamp == steps) {
            continue;  // a second manifold of the same pair
        }
        // Stamped before the early exits below, so a pair whose event is dropped still counts as
        // touching and gets no false exit.
        pr.stamp = steps;
        const EventKind kind = inserted ? EventKind::Enter : EventKind::Stay;
        // Resting pairs get no stay; and no event is built that nobody would hear.
        if (kind == EventKind::Stay && Resting(a) && Resting(b)) continue;
        if (!((ReceiversOf(a) | ReceiversOf(b)) & HookBit(kind, trigger))) continue;
        Event e(kind, trigger, a, b);
        if (!trigger) {
            // Events share one points array and hold a start index, which stays valid when the
            // array grows.
            e.firstPoint = static_cast<uint32_t>(points.size());
            // Bullet's normal points from body1 towards body0; a is body0 unless flipped.
            const float sign = flip ? -1.f : 1.f;
            Vector3 impulse;
            for (int j = 0; j < nc; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                Vector3 nrm = FromBt(p.m_normalWorldOnB) * sign;
                ContactPoint cp;
                cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                cp.normal = nrm;
                cp.separation = p.getDistance();
                cp.thisCollider = a;
                cp.otherCollider = b;
                points.push_back(cp);
                // Adds up the push along the normals: four contacts with impulse 0.5 and normal
                // (0, 1, 0) give (0, 2, 0).
                impulse += nrm * p.getAppliedImpulse();
            }
            e.numPoints = static_cast<uint32_t>(nc);
            e.impulse = impulse;
            e.relative = VelocityOf(a) - VelocityOf(b);
        }
        events.push_back(std::move(e));
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pr = it->second;
        if (pr.stamp == steps) {
            ++it;
            continue;
        }
        // The raw pointers are still good here, since EndPairsOf removes a collider's pairs when
        // it is detached.
        --pr.a->touching_;
        --pr.b->touching_;
        if ((ReceiversOf(pr.a) | ReceiversOf(pr.b)) & HookBit(EventKind::Exit, pr.trigger))
            events.emplace_back(EventKind::Exit, pr.trigger, pr.a, pr.b);
        it = pairs.erase(it);
    }
}

// Combines the hook bits of the components on the collider's object and, if different, on its
// body's object. The result is cached under a stamp with one object's component version in the low
// half and the other's in the high half: versions 3 and 2 give 3 + 2 * 2^32.
uint8_t PhysicsWorldImpl::ReceiversOf(Collider* c) {
    GameObject* go = c->gameObject();
    GameObject* bodyGo = c->body_ ? c->body_->gameObject() : nullptr;
    if (bodyGo == go) bodyGo = nullptr;
    const uint64_t stamp = go->componentsVersion() + (bodyGo ? bodyGo->componentsVersion() << 32 : 0);
    if (stamp == c->receiverStamp_) return c->receivers_;
    uint8_t m = 0;
    for (GameObject* g : {go, bodyGo})
        if (g)
            for (auto& comp : g->components()) m |= comp->GetType().contactHooks;
    c->receivers_ = m;
    c->receiverStamp_ = stamp;
    return m;
}

// With a body, resting means asleep. Without one, a collider rests unless a controller moves it,
// so a static trigger around a sleeping body gets no Stay.
bool PhysicsWorldImpl::Resting(const Collider* c) {
    if (c->body_) return !c->body_->body_ || !c->body_->body_->isActive();
    return !c->controller_;
}

void PhysicsWorldImpl::ApplyMaterial(Collider* c) {
    if (c->object_) {
        c->object_->setFriction(c->friction_);
        c->object_->setRestitution(c->bounciness_);
    } else if (c->body_) {
        ApplyBodyMaterial(c->body_);
    }
}

void PhysicsWorldImpl::ApplyBodyMaterial(Rigidbody* rb) {
    if (!rb->body_ || rb->solids_.empty()) return;
    float friction = 0.f, bounciness = 0.f;
    for (const Collider* c : rb->solids_) {
        friction += c->friction_;
        bounciness += c->bounciness_;
    }
    const float n = static_cast<float>(rb->solids_.size());
    rb->body_->setFriction(friction / n);
    rb->body_->setRestitution(bounciness / n);
}

// Ends the collider's pairs and sends Exit to both sides at once rather than in the contacts
// phase. The pairs are erased before any hook runs, because a hook may detach other colliders and
// change the map.
void PhysicsWorldImpl::EndPairsOf(Collider* c) {
    if (c->touching_ <= 0) return;
    std::vector<std::pair<Collider*, bool>> ended;
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pr = it->second;
        if (pr.a != c && pr.b != c) {
            ++it;
            continue;
        }
        Collider* other = pr.a == c ? pr.b : pr.a;
        --pr.a->touching_;
        --pr.b->touching_;
        ended.emplace_back(other, pr.trigger);
        it = pairs.erase(it);
    }
    c->touching_ = 0;
    // Exits go out now, while both colliders still exist.
    Ref<Collider> self(c);
    for (auto& [other, trigger] : ended) {
        Ref<Collider> o(other);
        if (!self || !o) continue;
        Deliver(EventKind::Exit, trigger, c, other, nullptr, 0, 1.f, {}, {});
        // The first hook may have destroyed either collider.
        if (!self || !o) continue;
        Deliver(EventKind::Exit, trigger, other, c, nullptr, 0, 1.f, {}, {});
    }
}

// Delivers the gathered events, first to a and then to b. The lists are moved out so that hooks
// can change the world during the walk, and both colliders are looked up again after the first
// delivery.
void PhysicsWorldImpl::Dispatch() {
    if (events.empty()) return;
    auto evs = std::move(events);
    auto pts = std::move(points);
    events.clear();
    points.clear();
    for (const Event& e : evs) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        // A pair ended by an earlier hook has had its exit already.
        if (e.kind != EventKind::Exit && (a->state_ != Collider::State::Live || b->state_ != Collider::State::Live))
            continue;
        const ContactPoint* p = e.numPoints ? &pts[e.firstPoint] : nullptr;
        Deliver(e.kind, e.trigger, a, b, p, e.numPoints, 1.f, e.impulse, e.relative);
        a = e.a.Get();
        b = e.b.Get();
        if (!a || !b) continue;
        if (e.kind != EventKind::Exit && (a->state_ != Collider::State::Live || b->state_ != Collider::State::Live))
            continue;
        // Normals, impulse and relative velocity were stored as seen from a, so they are negated
        // for b.
        Deliver(e.kind, e.trigger, b, a, p, e.numPoints, -1.f, e.impulse * -1.f, e.relative * -1.f);
    }
}

namespace {
// Catches what a hook throws and logs it, so the remaining components still get their event.
template <class F>
void CallContactHook(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error("{} of {} on '{}' threw: {}", hook, c->GetType().shortName, c->gameObject()->name(), ex.what());
    } catch (...) {
        Log::Error("{} of {} on '{}' threw an unknown exception", hook, c->GetType().shortName, c->gameObject()->name());
    }
}
}  // namespace

// Calls the hook on the components of self's object and of its body's object. A hook may switch
// off a collider and so start another Deliver; each nesting depth has its own buffers, so the
// inner call does not overwrite the outer one's.
void PhysicsWorldImpl::Deliver(EventKind kind, bool trigger, Collider* self, Collider* other, const ContactPoint* pts,
                               uint32_t n, float normalSign, const Vector3& impulse, const Vector3& relative) {
    // Buffers are held by pointer, so growing the list leaves the outer call's reference valid.
    if (static_cast<size_t>(depth) >= scratch.size()) scratch.push_back(std::make_unique<Scratch>());
    Scratch& s = *scratch[static_cast<size_t>(depth)];
    ++depth;
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth};

    s.comps.clear();
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
    for (GameObject* go : targets) {
        if (!go || !go->activeInHierarchy()) continue;
        // A snapshot of references, since hooks may add or destroy components while the calls go
        // out.
        for (auto& c : go->components()) s.comps.emplace_back(c.get());
    }
    if (s.comps.empty()) return;
    Ref<Collider> otherRef(other);
    if (!trigger) {
        // This buffer is reused by later deliveries, so a hook that wants to keep the data must
        // copy it.
        Collision& col = s.collision;
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.impulse = impulse;
        col.relativeVelocity = relative;
        col.contacts.clear();
        for (uint32_t i = 0; i < n; ++i) {
            ContactPoint cp = pts[i];
            cp.normal = cp.normal * normalSign;
            cp.thisCollider = self;
            cp.otherCollider = other;
            col.contacts.push_back(cp);
        }
    }
    // Disabled behaviours of an active object hear it too (one may enable itself in response).
    for (auto& r : s.comps) {
        Component* c = r.Get();
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Collider* o = otherRef.Get();
        // Once the other collider is gone, the remaining components have nothing to be told about.
        if (!o) return;
        if (trigger) {
            switch (kind) {
                case EventKind::Enter: CallContactHook(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(o); }); break;
                case EventKind::Stay: CallContactHook(c, "OnTriggerStay", [&] { c->OnTriggerStay(o); }); break;
                case EventKind::Exit: CallContactHook(c, "OnTriggerExit", [&] { c->OnTriggerExit(o); }); break;
            }
        } else {
            const Collision& col = s.collision;
            switch (kind) {
                case EventKind::Enter: CallContactHook(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(col); }); break;
                case EventKind::Stay: CallContactHook(c, "OnCollisionStay", [&] { c->OnCollisionStay(col); }); break;
                case EventKind::Exit: CallContactHook(c, "OnCollisionExit", [&] { c->OnCollisionExit(col); }); break;
            }
        }
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorldImpl::Accepts(const Collider* c, const QueryFilter& f) {
    if (!c || c->state_ != Collider::State::Live) return false;
    if (c->isTrigger_ && !f.triggers) return false;
    int layer = c->gameObject()->layer();
    // The mask is cast to unsigned so that a negative one such as ~0 shifts in zeros. With the
    // default raycast mask ~4, layer 2 gives 0 and is refused, while layer 3 gives 1.
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(f.layerMask) >> layer) & 1u);
}

QueryFilter PhysicsWorldImpl::MakeFilter(int layerMask, int qti) const {
    QueryFilter f;
    f.layerMask = layerMask;
    // Follows QueryTriggerInteraction: 2 reports triggers and 1 leaves them out, while other
    // values use the world's setting.
    f.triggers = qti == 2 ? true : qti == 1 ? false : hitTriggers;
    return f;
}

}  // namespace engine
