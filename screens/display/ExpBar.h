#pragma once
#include "engine/core/Component.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// A level bar with the current and next level's labels; its width follows the filled fraction.
class ExpBar : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> progressBar;
    engine::Ref<engine::Text> currentLevelField;
    engine::Ref<engine::Text> nextLevelField;
    float value = 0.f;
    engine::Ref<engine::RectTransform> barRect;  // its own rectangle, taken when the scene starts

    // The curve is not used. The fraction is kept within [0, 1]; equal previous and next
    // experience give a full bar.
    void Set(const engine::AnimationCurve& curve, int currentLevel, int totalExperience, int previouseExperience,
             int nextExperience);

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
