/*
 * Plays the notice's animation anew on each activation: Awake finds the canvas group, OnEnable
 * restores the starting position, scale and alpha, and Update moves and fades from there until it
 * switches the object off.
 */
#include "sdk/bridge/NoAdPopUp.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(NoAdPopUp, engine::Behaviour, "QUAV.NoAdPopUp");

void NoAdPopUp::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("_speed", _speed);
}

void NoAdPopUp::Awake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void NoAdPopUp::OnEnable() {
    engine::Transform* t = transform();
    t->SetLocalPosition({0.f, 0.f, 0.f});
    const engine::Vector3 s = t->localScale();
    // Only x and y return to 1; z keeps its current scale.
    t->SetLocalScale({1.f, 1.f, s.z});
    if (auto* group = _canvasGroup.Get()) group->SetAlpha(1.f);
}

void NoAdPopUp::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = transform();
    engine::Vector3 p = t->localPosition();
    p.y += _speed * dt;
    t->SetLocalPosition(p);
    engine::CanvasGroup* group = _canvasGroup.Get();
    // Without a canvas group the notice keeps rising and does not switch itself off.
    if (!group) return;
    // From alpha 1 at 0.7 per second the fade takes about 1.43 s, in which the default speed of 10
    // lifts the notice by about 14.3 units.
    group->SetAlpha(group->alpha() - kFadePerSecond * dt);
    if (group->alpha() <= 0.f) gameObject()->SetActive(false);
}

}  // namespace QUAV
