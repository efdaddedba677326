#pragma once
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/ui/UIParticle.h"

// The display's burst of a granted skill's icon.
class SkillEffect : public engine::Behaviour {
public:
    engine::Ref<engine::UIParticle> uiParticles;

    // Shows the effect with the icon's picture on its particles.
    void OnInit(engine::Sprite* icon);

    void VisitFields(engine::FieldVisitor& v) override;
};
