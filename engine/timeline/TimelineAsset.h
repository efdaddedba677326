#pragma once
#include <string>
#include <vector>

#include "engine/animation/TransformTrack.h"
#include "engine/content/Resources.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"

namespace engine {

// Activation: the bound object is active inside its ranges and inactive outside them while the
// timeline plays. Transform: keyed local poses of the bound object and its named children.
// Animator: triggers and integers set on the bound object's Animator at their times.
ENGINE_ENUM(TimelineTrackKind, int, Activation = 0, Transform = 1, Animator = 2)

// [start, end) in seconds.
struct TimelineRange {
    float start = 0.f;
    float end = 0.f;
    bool Contains(float t) const { return t >= start && t < end; }
    void VisitFields(FieldVisitor& v);
};

// A trigger (when `trigger` is set) or an integer (`integer` = `value`) set at `time`.
struct TimelineAnimatorKey {
    float time = 0.f;
    std::string trigger;
    std::string integer;
    int value = 0;
    void VisitFields(FieldVisitor& v);
};

struct TimelineTrack {
    std::string name;  // the director binds an object to this name
    TimelineTrackKind kind = TimelineTrackKind::Activation;
    std::vector<TimelineRange> ranges;              // Activation
    std::vector<TransformTrack> transforms;         // Transform; paths below the bound object
    std::vector<TimelineAnimatorKey> animatorKeys;  // Animator; in time order once enabled
    void VisitFields(FieldVisitor& v);
};

// A timeline: `content/resources/Timelines/<name>.json`,
// {"type": "TimelineAsset", "duration": 4, "tracks": [{"name": "Camera", "kind": "Transform", ...}]}.
class TimelineAsset : public DataAsset {
public:
    float duration = 0.f;  // seconds; negative values read as 0
    std::vector<TimelineTrack> tracks;

    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
