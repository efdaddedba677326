/*
 * Stores a local pose and the links to parent and children, and derives world values from them on
 * demand. Pose setters end in SetLocalPosition, SetLocalRotation or SetLocalScale, which raise a
 * version counter. World values depend on the ancestors too, so reading one costs more the deeper
 * the transform sits.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale relative to the parent; children in order.
class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    Transform* root() const;
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const;
    // By name, or by a path "a/b" of descendants.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves within the parent's children, or within the scene's roots when there is no parent.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; Changed(); }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; Changed(); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; Changed(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    // Only the quaternion is stored; localEulerAngles rebuilds the angles from it, so they need
    // not match the ones passed in.
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;
    // The two calls do not affect each other, because each converts through the parent's pose
    // alone. The version rises twice.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) { SetPosition(p); SetRotation(q); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Uses rotation only: position and scale are left out, unlike in TransformPoint, so a
    // direction keeps its length.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& euler, bool relativeToSelf = true);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target) { LookAt(target.position()); }

    // Counts every change of the local pose, so caches can tell when they are stale.
    uint64_t version() const { return version_; }

    void VisitFields(FieldVisitor& v) override;

    // Engine-internal: links a child without moving poses or running hooks.
    void AttachChildInternal(Transform* child) {
        // The child must not be in another parent's list or among the scene roots, since neither
        // is updated here. The scene, the active state and the version are left untouched as well.
        child->parent_ = this;
        children_.push_back(child);
    }

protected:
    // Raises this transform's counter only. A move of the parent changes the children's world pose
    // but not their version, so a cache of world values must also watch the ancestors.
    void Changed() { ++version_; }

private:
    friend class GameObject;
    friend class Engine;
    // Null for a root. Otherwise this transform appears once in parent_->children_, and both sides
    // must change together.
    Transform* parent_ = nullptr;
    // The vector's order is the sibling order that GetSiblingIndex reports and Find searches in.
    std::vector<Transform*> children_;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    uint64_t version_ = 0;
};

}  // namespace engine
