#pragma once
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Keeps its rectangle at a width / height ratio. FitInParent: the largest rectangle of that
// ratio inside the parent's, centred; EnvelopeParent: the smallest that covers it;
// WidthControlsHeight and HeightControlsWidth: one side follows the other. A ratio of 0 or less
// (or not a number) leaves the rectangle as it is.
class AspectRatioFitter : public Behaviour {
public:
    ENGINE_NESTED_ENUM(AspectMode, int, None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3,
                       EnvelopeParent = 4)

    AspectMode aspectMode() const { return mode_; }
    float aspectRatio() const { return ratio_; }
    // Each setter fits the rectangle at once.
    void SetAspectMode(AspectMode mode);
    void SetAspectRatio(float ratio);
    // Fits the rectangle to the parent's current size.
    void Fit();

    void OnEnable() override;
    // Follows the parent when its size changed.
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    RectTransform* rect() const;
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.f;
    Vector2 fittedParent_{-1.f, -1.f};
};

}  // namespace engine
