/*
 * Turns a screen size into one uniform canvas scale, from a fixed factor or from the ratio to a
 * reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(CanvasScaler, Behaviour, "CanvasScaler");

float CanvasScaler::ComputeScale(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || w <= 0.f || h <= 0.f) return 1.f;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        default: {
            float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
            // Blending logarithms makes doubling and halving cancel: ratios 2 and 0.5 at a match
            // of 0.5 give logs 1 and -1, hence a scale of 1, where a linear blend would give 1.25.
            float logW = std::log2(sx), logH = std::log2(sy);
            return std::pow(2.f, logW + (logH - logW) * m);
        }
    }
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
