/*
 * Moves an upright capsule through the collision world by sweeping it. Move checks that the
 * controller is registered and hands over to MoveController, which syncs the world if stale,
 * pushes the capsule out of overlaps, then takes the motion in substeps: sideways with an optional
 * step climb, then vertically. The sweep and contact callbacks both ask ControllerBlockedBy what
 * counts as solid. Ground contact carries over from one substep, and one Move, to the next, and
 * decides whether step climbing and ground snapping apply.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

ENGINE_REGISTER_TYPE(CharacterController, Collider, "CharacterController");

CharacterController::CharacterController() { isController_ = true; }

ShapeDesc CharacterController::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.axis = 1;
    return d;
}

void CharacterController::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("center", center_);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("stepOffset", stepOffset_);
    v.Field("slopeLimit", slopeLimit_);
    v.Field("skinWidth", skinWidth_);
    if (v.IsReading()) ShapeChanged();
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!IsSimulated()) {
        Log::Warning("CharacterController.Move called on the inactive controller of '{}'", gameObject()->name());
        return CollisionFlags::None;
    }
    return static_cast<CollisionFlags>(PhysicsWorld::Get().impl().MoveController(this, motion));
}

namespace {

// Gap kept between the sweep capsule and what it touches, so the next sweep starts clear.
constexpr float kGap = 0.005f;
// Extra downward reach of a ground sweep. It is larger than kGap, so the sweep still finds the
// floor when the capsule rests kGap above it and no fall is asked for.
constexpr float kProbe = 0.02f;

struct ControllerSweep final : btCollisionWorld::ConvexResultCallback {
    ControllerSweep(const PhysicsWorldImpl& w, const Collider* c, const btVector3& d) : world(w), cc(c), dir(d) {}
    const PhysicsWorldImpl& world;
    const Collider* cc;
    btVector3 dir;
    bool hit = false;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Only the whole object is known here, so -2 asks about it without naming a child;
        // addSingleResult repeats the test for the child actually hit.
        return world.ControllerBlockedBy(cc, static_cast<const btCollisionObject*>(proxy->m_clientObject), -2);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!world.ControllerBlockedBy(cc, r.m_hitCollisionObject, child)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Surfaces we move along or away from do not stop us.
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hit = true;
            normal = n;
        }
        return m_closestHitFraction;
    }
};

// Gathers one push that moves the capsule out of what it overlaps. Taking the largest per axis
// instead of the sum keeps two contacts with one floor from lifting it twice: depths of 0.1 and
// 0.08 straight up give 0.1, not 0.18.
struct PenetrationProbe final : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(const PhysicsWorldImpl& w, const Collider* c, const btCollisionObject* q) : world(w), cc(c), query(q) {}
    const PhysicsWorldImpl& world;
    const Collider* cc;
    const btCollisionObject* query;
    btVector3 push{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.ControllerBlockedBy(cc, static_cast<const btCollisionObject*>(proxy->m_clientObject), -2);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        bool queryIsA = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = queryIsA ? w1 : w0;
        if (!world.ControllerBlockedBy(cc, other->getCollisionObject(), other->m_index)) return 0;
        float d = cp.getDistance();
        if (d >= -1e-4f) return 0;
        // Bullet's normal points from B towards A, so it is negated when the query is B; the push
        // then leads out of the obstacle.
        btVector3 n = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        btVector3 p = n * (-d);
        // Keep the largest push along each axis.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(p[i]) > std::fabs(push[i])) push[i] = p[i];
        return 0;
    }
};

struct Hit {
    bool hit = false;
    float dist = 0.f;
    Vector3 normal;
};

}  // namespace

// Decides whether `o` is solid for the controller. A collider object blocks unless it is the
// controller itself, is tied to it through controller_, or is a trigger. A body blocks only when
// it has solid colliders, and then by the layer of the child hit. Both objects' layers must
// collide, and objects of other kinds never block.
bool PhysicsWorldImpl::ControllerBlockedBy(const Collider* cc, const btCollisionObject* o, int child) const {
    if (!o) return false;
    int layer = cc->gameObject()->layer();
    if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (c == cc || c->controller_ == cc || c->isTrigger_) return false;
        return LayersCollide(layer, c->gameObject()->layer());
    }
    if (o->getUserIndex() != kBodyObject) return false;
    auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
    if (rb->solids_.empty()) return false;
    // With the part not known yet, the layer of the body's own object decides.
    if (child == -2) return LayersCollide(layer, rb->gameObject()->layer());
    Collider* c = ColliderOf(o, child);
    return c && LayersCollide(layer, c->gameObject()->layer());
}

int PhysicsWorldImpl::MoveController(CharacterController* cc, const Vector3& motion) {
    SyncIfStale();
    // A controller that is registered but still not Live after the sync does not move and reports
    // no contact.
    if (cc->state_ != Collider::State::Live) return 0;
    Transform* t = cc->transform();
    Vector3 s = t->lossyScale();
    const float r = std::max(0.01f, cc->radius_ * std::max(std::fabs(s.x), std::fabs(s.z)));
    const float h = std::max(cc->height_ * std::fabs(s.y), 2.f * r);
    const float skin = std::clamp(cc->skinWidth_, 0.f, r * 0.5f);
    // The swept capsule is smaller than the nominal one by the skin: radius 0.5, height 2 and skin
    // 0.08 give radius 0.42 with a straight part of 1, so it is 1.84 tall and its foot sits 0.08
    // higher.
    btCapsuleShape shape(std::max(r - skin, 0.005f), std::max(0.f, h - 2.f * r));
    const Vector3 offset = Vector3::Scale(cc->center_, s);
    const float slope = std::clamp(cc->slopeLimit_, 0.f, 89.f);
    const float cosSlope = std::cos(slope * Mathf::Deg2Rad);
    const float tanSlope = std::tan(slope * Mathf::Deg2Rad);
    auto walkable = [&](const Vector3& n) { return n.y >= cosSlope - 1e-4f; };

    auto sweep = [&](const Vector3& from, const Vector3& delta) {
        Hit out;
        float len = delta.magnitude();
        if (len < 1e-7f) return out;
        btVector3 d = ToBt(delta / len);
        ControllerSweep cb(*this, cc, d);
        world->convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                               btTransform(btQuaternion::getIdentity(), ToBt(from + delta)), cb);
        if (cb.hit) {
            out.hit = true;
            out.dist = cb.m_closestHitFraction * len;
            out.normal = FromBt(cb.normal);
        }
        return out;
    };
    // Moves along `delta`, sliding on what it meets; steep surfaces act as walls when `flattenSteep`.
    auto slide = [&](Vector3 pos, Vector3 rem, bool flattenSteep, int& flags) {
        // Handles at most four surfaces per call; motion left after the fourth is dropped.
        for (int iter = 0; iter < 4; ++iter) {
            float len = rem.magnitude();
            if (len < 1e-7f) break;
            Vector3 dir = rem / len;
            Hit hit = sweep(pos, dir * (len + kGap));
            if (!hit.hit) {
                pos += rem;
                break;
            }
            // The sweep looks kGap beyond the wanted travel and the move stops kGap before the
            // hit: wanting 0.3 with a hit at 0.2 moves 0.195.
            float move = std::min(len, std::max(0.f, hit.dist - kGap));
            pos += dir * move;
            Vector3 n = hit.normal;
            if (n.y < -0.3f) flags |= static_cast<int>(CollisionFlags::Above);
            else if (n.y > 1e-3f && (walkable(n) || !flattenSteep)) flags |= static_cast<int>(CollisionFlags::Below);
            else flags |= static_cast<int>(CollisionFlags::Sides);
            // A steep surface loses the vertical part of its normal, so sideways motion runs along
            // it instead of climbing it. If nothing sideways is left of the normal, the slide
            // ends.
            if (flattenSteep && !walkable(n)) {
                n.y = 0.f;
                if (n.sqrMagnitude() < 1e-8f) break;
                n = n.normalized();
            }
            Vector3 rest = dir * (len - move);
            rem = rest - n * Vector3::Dot(rest, n);
        }
        return pos;
    };

    Vector3 pos = t->position() + offset;
    const Vector3 start = pos;

    // Out of anything it was placed inside (a teleport into geometry).
    {
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        // Each pass tests again because leaving one obstacle can enter another; after three passes
        // the move goes on from wherever the capsule is.
        for (int iter = 0; iter < 3; ++iter) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            PenetrationProbe cb(*this, cc, &probe);
            world->contactTest(&probe, cb);
            if (cb.push.length2() < 1e-10f) break;
            pos += FromBt(cb.push) + FromBt(cb.push.normalized()) * kGap;
        }
    }

    int flags = 0;
    bool grounded = cc->grounded_;
    // Motion of 1.2 with radius 0.5 gives three parts of 0.4. Even zero motion runs one part,
    // which refreshes the ground contact.
    const int parts = std::max(1, static_cast<int>(std::ceil(motion.magnitude() / r)));
    const Vector3 part = motion / static_cast<float>(parts);
    for (int i = 0; i < parts; ++i) {
        Vector3 hz{part.x, 0.f, part.z};
        const float dy = part.y;
        int stepFlags = 0;
        if (hz.sqrMagnitude() > 1e-14f) {
            int hf = 0;
            Vector3 plain = slide(pos, hz, true, hf);
            Vector3 chosen = plain;
            int cf = hf;
            // A step is tried only when something at the side stopped the plain slide while on the
            // ground: lift, slide at that height, then drop back.
            if ((hf & static_cast<int>(CollisionFlags::Sides)) && cc->stepOffset_ > 0.f && grounded) {
                Hit up = sweep(pos, Vector3{0.f, cc->stepOffset_ + kGap, 0.f});
                float rise = up.hit ? std::max(0.f, up.dist - kGap) : cc->stepOffset_;
                int af = 0;
                Vector3 p = slide(pos + Vector3{0.f, rise, 0.f}, hz, true, af);
                Hit down = sweep(p, Vector3{0.f, -(rise + kProbe), 0.f});
                bool ok = true;
                // A steep landing rejects the attempt; with no ground in reach the capsule returns
                // to the height it was lifted from.
                if (down.hit) {
                    if (walkable(down.normal)) p.y -= std::max(0.f, down.dist - kGap);
                    else ok = false;
                } else {
                    p.y -= rise;
                }
                auto progress = [&](const Vector3& q) { return Vector3{q.x - pos.x, 0.f, q.z - pos.z}.magnitude(); };
                // The step must get farther sideways than the plain slide, so a wall too tall to
                // climb keeps the plain result.
                if (ok && progress(p) > progress(plain) + 1e-4f) {
                    chosen = p;
                    cf = (af & ~static_cast<int>(CollisionFlags::Sides)) | static_cast<int>(CollisionFlags::Below);
                }
            }
            pos = chosen;
            stepFlags |= cf;
        }
        if (dy > 0.f) {
            Hit hit = sweep(pos, Vector3{0.f, dy + kGap, 0.f});
            float move = dy;
            if (hit.hit) {
                move = std::min(dy, std::max(0.f, hit.dist - kGap));
                stepFlags |= static_cast<int>(CollisionFlags::Above);
            }
            pos.y += move;
        } else {
            const float want = -dy;
            // Keeps contact when walking down a slope or a step.
            const float snap = grounded ? std::max(cc->stepOffset_, hz.magnitude() * tanSlope) : 0.f;
            Hit hit = sweep(pos, Vector3{0.f, -(want + snap + kProbe), 0.f});
            if (hit.hit && hit.dist - kGap <= want + snap) {
                float move = std::max(0.f, hit.dist - kGap);
                if (walkable(hit.normal)) {
                    pos.y -= move;
                    stepFlags |= static_cast<int>(CollisionFlags::Below);
                } else {
                    // Steep ground gets no snap: the drop is held to the wanted amount and the
                    // remainder slides down the face, with flattening off so the slope is
                    // followed.
                    move = std::min(want, move);
                    pos.y -= move;
                    if (hit.normal.y > 1e-3f) stepFlags |= static_cast<int>(CollisionFlags::Below);
                    pos = slide(pos, Vector3{0.f, -(want - move), 0.f}, false, stepFlags);
                }
            } else if (hit.hit && want > 0.f) {
                pos.y -= want;
            } else {
                pos.y -= want;
            }
        }
        // The last substep decides what isGrounded reports, while `flags` gathers the contacts of
        // every substep.
        grounded = (stepFlags & static_cast<int>(CollisionFlags::Below)) != 0;
        flags |= stepFlags;
    }

    t->SetPosition(pos - offset);
    cc->grounded_ = grounded;
    cc->flags_ = static_cast<CollisionFlags>(flags);
    float dt = Time::deltaTime();
    // `start` was taken before the push out of overlaps, so that push counts in the velocity.
    cc->velocity_ = dt > 0.f ? (pos - start) / dt : Vector3::zero();
    if (cc->object_) UpdateObject(cc);
    cc->worldVersion_ = WorldVersion(t);
    return flags;
}

}  // namespace engine
