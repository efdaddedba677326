#pragma once
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// One key of a curve: value at time with the slopes arriving (in) and leaving (out).
// An infinite tangent holds the left key's value up to the next key (a step).
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    void VisitFields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

// Cubic Hermite curve through keys sorted by time; clamped to the end keys outside their range.
// Content: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]}.
// As a tween easing it maps the tween's progress 0..1 to an eased progress.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Ease in and out between two keys with flat tangents (3t^2 - 2t^3 on the unit square).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for an empty curve.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }
    // Inserted in time order; returns its index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }
    void SetKeys(std::vector<Keyframe> keys);

    void VisitFields(FieldVisitor& v);

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
