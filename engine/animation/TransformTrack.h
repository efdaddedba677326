#pragma once
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

class Transform;

ENGINE_ENUM(TransformProperty, int, LocalPosition = 0, LocalRotation = 1, LocalScale = 2)

// Keys of one local pose property of a child named by its path below the animated root
// (empty: the root itself): one curve per channel, x, y and z (rotation as Euler degrees).
// A channel without keys leaves that component of the pose as it is.
// Content: {"path": "Body/Head", "property": "LocalPosition", "y": {"keys": [...]}}.
struct TransformTrack {
    std::string path;
    TransformProperty property = TransformProperty::LocalPosition;
    AnimationCurve x, y, z;

    bool HasKeys() const { return x.length() || y.length() || z.length(); }
    // The child the track drives, or null when the path names none.
    Transform* Resolve(Transform& root) const;
    // Writes the pose of the keyed channels at `time`.
    void Apply(Transform& target, float time) const;

    void VisitFields(FieldVisitor& v);
};

// Tracks bound to the transforms they drive below one root; a track whose path names no child
// is skipped.
class TransformTrackBinding {
public:
    void Bind(Transform& root, const std::vector<TransformTrack>& tracks);
    void Sample(float time) const;
    void Clear() { bound_.clear(); }
    size_t BoundCount() const { return bound_.size(); }

private:
    struct Bound {
        const TransformTrack* track;
        Ref<Transform> target;
    };
    std::vector<Bound> bound_;
};

}  // namespace engine
