#pragma once
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"

namespace engine {

// How a root canvas maps screen pixels to canvas units.
class CanvasScaler : public Behaviour {
public:
    ENGINE_NESTED_ENUM(ScaleMode, int, ConstantPixelSize = 0, ScaleWithScreenSize = 1)
    ENGINE_NESTED_ENUM(ScreenMatchMode, int, MatchWidthOrHeight = 0, Expand = 1, Shrink = 2)

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.f;  // constant pixel size
    Vector2 referenceResolution{1920.f, 1080.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // 0 width, 1 height

    // Canvas units per screen pixel inverse: the canvas's scale for a screen of w by h pixels.
    float ComputeScale(float screenWidth, float screenHeight) const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
