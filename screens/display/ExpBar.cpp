/*
 * Turns a level and an experience total into two labels and a bar sized as a fraction of this
 * object's own rectangle. Start caches that rectangle, so a Set that runs earlier updates the
 * labels and the value but leaves the bar's size as it was.
 */
#include "screens/display/ExpBar.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_REGISTER_TYPE(ExpBar, engine::Behaviour, "ExpBar");

void ExpBar::Start() { barRect = dynamic_cast<engine::RectTransform*>(transform()); }

void ExpBar::Set(const engine::AnimationCurve& curve, int currentLevel, int totalExperience, int previouseExperience,
                 int nextExperience) {
    if (currentLevelField) currentLevelField->SetText("LVL " + std::to_string(currentLevel));
    if (nextLevelField) nextLevelField->SetText("LVL " + std::to_string(currentLevel + 1));
    const int span = nextExperience - previouseExperience;
    // With bounds of 100 and 300, a total of 150 gives 50 / 200 = 0.25; a total below 100 is
    // clamped to 0.
    value = span == 0 ? 1.f
                      : engine::Mathf::Clamp01(static_cast<float>(totalExperience - previouseExperience) / static_cast<float>(span));
    if (!progressBar || !barRect) return;
    progressBar->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, barRect->width() * value);
    progressBar->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, barRect->height());
}

void ExpBar::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("progressBar", progressBar);
    v.Field("currentLevelField", currentLevelField);
    v.Field("nextLevelField", nextLevelField);
    v.Field("value", value);
}
