#pragma once
#include "engine/content/Resources.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "foundation/pools/GameUnit.h"

// A world bar of health over its target, turned along the camera's line of sight; its fill
// eases towards hp / maxHP, green from 80 %, orange from 30 %, red below.
class HealthBar : public GameUnit {
public:
    static constexpr float kFillSpeed = 5.f;

    engine::Ref<engine::Image> imageFill;
    engine::Ref<engine::Sprite> greenFill;
    engine::Ref<engine::Sprite> orangeFill;
    engine::Ref<engine::Sprite> redFill;
    engine::Vector3 offset;
    float hp = 0.f;
    float maxHP = 0.f;
    engine::Ref<engine::Transform> target;

    void OnInit(float newMaxHP, engine::Transform* newTarget);
    // The value and colour; the fill follows over the next frames.
    void SetNewHp(float newHp);
    // The value, colour and fill at once.
    void SetNewFill(float newHp);
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // hp / maxHP, or 0 while the full health is 0 or less.
    float Ratio() const;
    void ApplyColour();
};
