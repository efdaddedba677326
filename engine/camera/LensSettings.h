#pragma once
#include "engine/core/Fields.h"

namespace engine {

// A virtual camera's lens: the vertical field of view in degrees and the clip planes.
struct LensSettings {
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    void VisitFields(FieldVisitor& v) {
        v.Field("fieldOfView", fieldOfView);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
    }
};

}  // namespace engine
