/*
 * Maintains the parent and child links of the scene tree and converts between local and world
 * poses. Only local values are stored; world getters recurse up the parents on each call, and
 * world setters convert through the parent and then store a local value. SetParent and
 * SetSiblingIndex keep a second structure in step: an object without a parent is listed in its
 * scene's roots, one with a parent in that parent's children.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_TYPE(Transform, Component, "Transform");

namespace {
// Maps a zero scale to 0 instead of infinity, so a flattened axis gives a finite, though not
// recoverable, local value.
float SafeInv(float v) { return v == 0.f ? 0.f : 1.f / v; }
}  // namespace

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(size_t index) const {
    if (index >= children_.size()) throw std::out_of_range("Transform child index out of range");
    return children_[index];
}

// Each path part is matched against direct children only: "arm/hand" looks for "arm" here, then
// "hand" below it. The first match in sibling order is taken with no backtracking, so a second
// child named "arm" is not searched. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject* go = gameObject();
    // A dying object is freed with the subtree it was in, and a dying parent with its children:
    // a move out of or into one would leave a freed transform in a list of children.
    if (go->destroying_ || (parent && parent->gameObject()->destroying_)) {
        Log::Error("SetParent: '{}' or its new parent is being destroyed; it stays where it is", go->name());
        return;
    }
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant", go->name());
        return;
    }
    // The world pose must be read before the links change, since these getters walk the current
    // parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (go->scene_) {
        go->scene_->RemoveRoot(go);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        Scene* s = parent->gameObject()->scene_;
        // The whole subtree has to follow into the new parent's scene. An object moved to no
        // parent keeps its scene and joins that scene's roots instead.
        if (s != go->scene_) go->SetSceneRecursive(s);
    } else if (go->scene_) {
        go->scene_->AddRoot(go);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Dividing by the parent's world scale undoes what lossyScale multiplies in: a world scale
        // of 2 under a parent scale of 4 is stored as 0.5.
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        SetLocalScale(Vector3{ws.x * SafeInv(ps.x), ws.y * SafeInv(ps.y), ws.z * SafeInv(ps.z)});
    }
    // Needed when the local values are kept: no setter ran, yet the world pose may differ under
    // the new parent.
    Changed();
    go->RefreshHierarchyActive();
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& sib = parent_->children_;
        return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    GameObject* go = gameObject();
    // An object with neither parent nor scene is in no list and reports 0.
    if (!go->scene_) return 0;
    auto& roots = go->scene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), go) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The clamp uses the size after removal, so the index means the final position. In [A, B,
        // C], moving A to 2 leaves [B, C] and then gives [B, C, A]; an index of 5 ends up the
        // same.
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_) move(parent_->children_, this);
    else if (gameObject()->scene_) move(gameObject()->scene_->roots_, gameObject());
    Changed();
}

void Transform::SetAsLastSibling() {
    // The count includes this transform, so it is one past the last valid index; the clamp in
    // SetSiblingIndex brings it back.
    size_t n = parent_ ? parent_->children_.size() : (gameObject()->scene_ ? gameObject()->scene_->roots_.size() : 0);
    SetSiblingIndex(static_cast<int>(n));
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop must run over a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Scales multiply axis by axis and rotations between the levels are ignored, so under a
    // rotated, unevenly scaled parent this is an approximation.
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Order is scale, rotate, then move. At position (10, 0, 0) with scale 2 and no rotation, (2,
    // 0, 0) becomes (14, 0, 0); InverseTransformPoint undoes the steps in reverse.
    return position() + rotation() * Vector3::Scale(lossyScale(), p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 local = Quaternion::Inverse(rotation()) * (p - position());
    Vector3 s = lossyScale();
    return Vector3{local.x * SafeInv(s.x), local.y * SafeInv(s.y), local.z * SafeInv(s.z)};
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& euler, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(euler.x, euler.y, euler.z);
    // Multiplying on the right turns about the transform's own axes, on the left about the world
    // axes.
    if (relativeToSelf) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("localPosition", localPosition_);
    v.Field("localRotation", localRotation_);
    v.Field("localScale", localScale_);
    // A reading visitor fills the fields directly, bypassing the setters that would raise the
    // version.
    if (v.IsReading()) Changed();
}

}  // namespace engine
