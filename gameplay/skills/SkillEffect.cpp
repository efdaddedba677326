#include "gameplay/skills/SkillEffect.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SkillEffect, engine::Behaviour, "SkillEffect");

void SkillEffect::OnInit(engine::Sprite* icon) {
    gameObject()->SetActive(true);
    engine::UIParticle* p = uiParticles.Get();
    if (!p) return;
    p->SetTexture(icon ? icon->texture() : nullptr);
    // Every grant shows its own burst, also when the object was already active.
    p->Play();
}

void SkillEffect::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("uiParticles", uiParticles);
}
