#pragma once
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_ENUM(CameraBlendStyle, int, Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, HardIn = 4, HardOut = 5, Linear = 6)

// How the view moves from one live virtual camera to the next.
struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.f;  // seconds

    bool IsCut() const { return style == CameraBlendStyle::Cut || !(time > 0.f); }
    // The eased weight of the new camera at fraction t of the blend.
    float Evaluate(float t) const;

    void VisitFields(FieldVisitor& v) {
        v.Field("style", style);
        v.Field("time", time);
    }
};

}  // namespace engine
