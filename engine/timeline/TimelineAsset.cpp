/*
 * Carries a timeline's data between its fields and a visitor, then prepares it for playback. The
 * visits nest: the asset hands over its tracks, and each track its ranges, transforms and animator
 * keys, whatever its kind. OnEnable needs the fields filled first.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(TimelineAsset, DataAsset, "TimelineAsset");

void TimelineRange::VisitFields(FieldVisitor& v) {
    v.Field("start", start);
    v.Field("end", end);
}

void TimelineAnimatorKey::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("trigger", trigger);
    v.Field("integer", integer);
    v.Field("value", value);
}

void TimelineTrack::VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("kind", kind);
    v.Field("ranges", ranges);
    v.Field("transforms", transforms);
    v.Field("animatorKeys", animatorKeys);
}

// The warning comes before the reset so that it shows the authored value. The sort is stable: keys
// timed 2, 1, 1 become 1, 1, 2, and the two at 1 keep their authored order.
void TimelineAsset::OnEnable() {
    if (duration < 0.f) {
        Log::Warning("TimelineAsset '{}': negative duration {}; it plays as 0", name(), duration);
        duration = 0.f;
    }
    // A frame that passes several keys sets them in time order.
    for (TimelineTrack& t : tracks)
        std::stable_sort(t.animatorKeys.begin(), t.animatorKeys.end(),
                         [](const TimelineAnimatorKey& a, const TimelineAnimatorKey& b) { return a.time < b.time; });
}

void TimelineAsset::VisitFields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("tracks", tracks);
}

}  // namespace engine
