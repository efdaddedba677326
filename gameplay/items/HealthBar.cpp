/*
 * Keeps a bar above a target and shows its health by length and colour. OnInit binds the target
 * and starts full; SetNewHp and SetNewFill then change hp, from which both the colour and the fill
 * are derived. Update turns the bar, eases the fill and follows the target each frame.
 */
#include "gameplay/items/HealthBar.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_REGISTER_TYPE(HealthBar, GameUnit, "HealthBar");

float HealthBar::Ratio() const { return maxHP > 0.f ? hp / maxHP : 0.f; }

void HealthBar::ApplyColour() {
    engine::Image* image = imageFill.Get();
    if (!image) return;
    // The colour follows hp and not the fill on show, so a drop from 100 to 75 of 100 turns orange
    // at once while the bar is still shrinking.
    const float percent = Ratio() * 100.f;
    if (percent >= 80.f) image->SetSprite(greenFill.Get());
    else if (percent >= 30.f) image->SetSprite(orangeFill.Get());
    else image->SetSprite(redFill.Get());
}

void HealthBar::OnInit(float newMaxHP, engine::Transform* newTarget) {
    target = newTarget;
    hp = maxHP = newMaxHP;
    if (imageFill) imageFill->SetFillAmount(1.f);
    ApplyColour();
}

void HealthBar::SetNewHp(float newHp) {
    hp = newHp;
    ApplyColour();
}

void HealthBar::SetNewFill(float newHp) {
    hp = newHp;
    if (imageFill) imageFill->SetFillAmount(Ratio());
    ApplyColour();
}

void HealthBar::Update() {
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector3 sight = transform()->position() - cam->transform()->position();
        // A bar at the camera's own position gives no direction to look along, so it keeps its
        // rotation.
        if (sight.sqrMagnitude() > 1e-12f) transform()->SetRotation(engine::Quaternion::LookRotation(sight));
    }
    if (engine::Image* image = imageFill.Get()) {
        // A 0.02 s frame gives t = 0.1: a fill of 1.0 heading for 0.5 moves to 0.95. Frames of 0.2
        // s or longer clamp to 1 and land on the target without overshooting.
        const float t = std::clamp(engine::Time::deltaTime() * kFillSpeed, 0.f, 1.f);
        image->SetFillAmount(engine::Mathf::Lerp(image->fillAmount(), Ratio(), t));
    }
    if (engine::Transform* t = target.Get()) transform()->SetPosition(t->position() + offset);
}

void HealthBar::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("imageFill", imageFill);
    v.Field("greenFill", greenFill);
    v.Field("orangeFill", orangeFill);
    v.Field("redFill", redFill);
    v.Field("offset", offset);
    v.Field("hp", hp);
    v.Field("maxHP", maxHP);
    v.Field("target", target);
}
