/*
 * Drives transforms from keyed curves. Bind looks up each track's target once, and Sample then
 * applies the bound tracks at a given time without searching paths again. The binding keeps
 * pointers to the tracks it was given, so their vector must stay alive and unmoved until the next
 * Bind or Clear.
 */
#include "engine/animation/TransformTrack.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

Transform* TransformTrack::Resolve(Transform& root) const {
    if (path.empty()) return &root;
    return root.Find(path);
}

void TransformTrack::Apply(Transform& target, float time) const {
    // Starts from the current pose, so channels without keys are written back unchanged: a track
    // with only y keys that evaluates to 5 turns (1, 2, 3) into (1, 5, 3).
    auto mix = [&](Vector3 v) {
        if (x.length()) v.x = x.Evaluate(time);
        if (y.length()) v.y = y.Evaluate(time);
        if (z.length()) v.z = z.Evaluate(time);
        return v;
    };
    switch (property) {
        case TransformProperty::LocalPosition: target.SetLocalPosition(mix(target.localPosition())); break;
        case TransformProperty::LocalRotation: target.SetLocalEulerAngles(mix(target.localEulerAngles())); break;
        case TransformProperty::LocalScale: target.SetLocalScale(mix(target.localScale())); break;
    }
}

void TransformTrack::VisitFields(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("property", property);
    v.Field("x", x);
    v.Field("y", y);
    v.Field("z", z);
}

void TransformTrackBinding::Bind(Transform& root, const std::vector<TransformTrack>& tracks) {
    bound_.clear();
    for (const TransformTrack& t : tracks) {
        if (!t.HasKeys()) continue;
        if (Transform* target = t.Resolve(root)) bound_.push_back({&t, Ref<Transform>(target)});
    }
}

void TransformTrackBinding::Sample(float time) const {
    // The reference is checked at each sample, so a target that is gone is skipped.
    for (const Bound& b : bound_)
        if (Transform* t = b.target.Get()) b.track->Apply(*t, time);
}

}  // namespace engine
