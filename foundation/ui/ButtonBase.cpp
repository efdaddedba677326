/*
 * Turns pointer presses into clicks: a press starts a shrink routine, and the release fires the
 * click, stops the routine and puts the resting scale back. The pointerDown flag ties the two
 * together, so a release that had no press, or whose press was cut off by OnDisable, does nothing.
 * The invoked flag, cleared on each enable, limits an invokeOnce button to one click.
 */
#include "foundation/ui/ButtonBase.h"

#include <stdexcept>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "foundation/audio/GameSFXManager.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(ButtonBase, engine::Behaviour, "ButtonBase");
ENGINE_REGISTER_ROUTINE(ButtonBase, StartClick);
ENGINE_REGISTER_ROUTINE(ButtonBase, StartExit);
ENGINE_REGISTER_METHOD(ButtonBase, ResetInvokeState);

void ButtonBase::Awake() { image = GetComponent<engine::Image>(); }

// The scale found here is the resting size that presses shrink from and return to.
void ButtonBase::Start() { originScale = transform()->localScale(); }

void ButtonBase::OnEnable() { invoked = false; }

void ButtonBase::OnDisable() {
    if (!pointerDown) return;
    pointerDown = false;
    // The routine is stopped before the scale is restored; left running, it would shrink the
    // button again on its next frame.
    StopCoroutine("StartClick");
    transform()->SetLocalScale(originScale);
}

void ButtonBase::OnPointerDown(engine::PointerEventData&) {
    // Recorded even when the button is not interactable. The flag is read again at release, and
    // that later value decides whether the click fires.
    pointerDown = true;
    if (interactable) StartCoroutine("StartClick");
}

void ButtonBase::OnPointerUp(engine::PointerEventData&) {
    if (!pointerDown) return;
    if (interactable && (!invokeOnce || !invoked)) {
        // Set before the handlers run, so a handler that calls ResetInvokeState leaves the button
        // ready for another click.
        invoked = true;
        // Guarded so that a failing click still lets the button come back up.
        engine::Guarded("ButtonBase click", [this] { InvokeOnClick(); });
    }
    pointerDown = false;
    StopCoroutine("StartClick");
    transform()->SetLocalScale(originScale);
}

void ButtonBase::InvokeOnClick() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("user_click");
    GameSFXManager::PlaySFXByType(SFXType::btnClick, 1.f, false);
    onClick.Invoke();
}

engine::Connection ButtonBase::AddListener(std::function<void()> action, bool resetAll) {
    if (resetAll) onClick.RemoveAllListeners();
    return onClick.AddListener(std::move(action));
}

void ButtonBase::RemoveListener(const engine::Object*) {
    throw std::logic_error("ButtonBase::RemoveListener is not implemented");
}

void ButtonBase::SetActive(bool state) { gameObject()->SetActive(state); }

engine::Routine ButtonBase::StartClick() {
    float t = 0.f;
    while (t < ZoomOutTime) {
        t += engine::Time::deltaTime();
        engine::Vector3 pressed = originScale * clickScale;
        // The clamp keeps a long last frame from shrinking past the target. With clickScale 0.95,
        // t = 0.05 is half-way and gives 0.975 of originScale. The 0.1 divisor equals ZoomOutTime,
        // so the shrink completes as the loop ends.
        transform()->SetLocalScale(originScale + (pressed - originScale) * engine::Mathf::Clamp(t / 0.1f, 0.f, 1.f));
        co_await engine::NextFrame();
    }
}

engine::Routine ButtonBase::StartExit() {
    float t = 0.f;
    while (t < ZoomInTime) {
        t += engine::Time::deltaTime();
        engine::Vector3 pressed = originScale * clickScale;
        transform()->SetLocalScale(pressed + (originScale - pressed) * engine::Mathf::Clamp(t / 0.1f, 0.f, 1.f));
        co_await engine::NextFrame();
    }
}

void ButtonBase::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("clickScale", clickScale);
    v.Field("invokeOnce", invokeOnce);
    v.Field("interactable", interactable);
    v.Field("onClick", onClick);
}
