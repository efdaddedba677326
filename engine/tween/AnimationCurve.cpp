/*
 * Evaluates curves through timed keys by finding the two keys around a time and blending their
 * values and slopes. That search is binary, so each path that changes the keys keeps them in time
 * order: the constructor, SetKeys and a reading VisitFields sort, while AddKey inserts in place.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // With keys at 0 and 1, a new one at 0.5 gets index 1; a second one at 0.5 is refused and the
    // curve stays as it was.
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    // NaN fails each comparison below, so the search would return the end and *it would read past
    // the keys.
    if (std::isnan(time)) return keys_.front().value;
    if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The tests above leave a time strictly between the end keys, so both neighbours exist. Where
    // keys share a time, k0 is the last of them.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.f) return k1.value;
    // An infinite slope would turn the sum below into infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    float h10 = s3 - 2.f * s2 + s;
    float h01 = -2.f * s3 + 3.f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
    // Linear(0, 0, 2, 4) at 0.5 has dt 2 and s 0.25, giving 0.5625 + 0.625 - 0.1875 = 1.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

namespace {
// Authored keys replace the default ones whole: a key without tangents gets flat ones, not
// the tangents of the default key it lands on.
struct KeysAccess final : ListAccess {
    std::vector<Keyframe>& keys;
    bool reading;
    KeysAccess(std::vector<Keyframe>& k, bool r) : keys(k), reading(r) {}
    size_t Size() const override { return keys.size(); }
    void Resize(size_t n) override {
        if (reading) keys.clear();
        keys.resize(n);
    }
    void Element(size_t i, FieldVisitor& v) override { v.Field("", keys[i]); }
};
}  // namespace

void AnimationCurve::VisitFields(FieldVisitor& v) {
    KeysAccess access(keys_, v.IsReading());
    v.List("keys", access);
    if (v.IsReading()) Sort();
}

}  // namespace engine
