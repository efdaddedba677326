/*
 * Toggles parts of the display for recording and prints a position, through three components that
 * share no state. CreativeSupport switches whole objects on and off, CreativeBuild changes only a
 * group's alpha and leaves its object active, and PositionLoger rewrites a label every frame. The
 * first two act on button presses; the last needs no input once Awake has found its label.
 */
#include "screens/tools/CreativeTools.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ui/UIManager.h"
#include "screens/display/GamePlayUI.h"

ENGINE_REGISTER_TYPE(CreativeSupport, engine::Behaviour, "CreativeSupport");
ENGINE_REGISTER_TYPE(CreativeBuild, engine::Behaviour, "CreativeBuild");
ENGINE_REGISTER_TYPE(PositionLoger, engine::Behaviour, "PositionLoger");

void CreativeSupport::Start() {
    if (engine::Button* b = hideAllUIButton.Get()) b->onClick.AddListener(this, &CreativeSupport::OnToggleUIButton);
    if (engine::Button* b = toggleShowDropDown.Get()) b->onClick.AddListener(this, &CreativeSupport::OnToggleDropdownSelectLevel);
}

void CreativeSupport::OnToggleUIButton() {
    // The button must lie outside mainCanvas, or it vanishes with the canvas and cannot bring it
    // back.
    if (engine::GameObject* canvas = mainCanvas.Get()) canvas->SetActive(!canvas->activeSelf());
}

void CreativeSupport::OnToggleDropdownSelectLevel() {
    // The state of dropDown decides for both lists, so they end up alike even if they began
    // different: with dropDown hidden and dropDownSkin shown, one press shows both.
    const bool shown = dropDown && dropDown->activeSelf();
    if (engine::GameObject* d = dropDown.Get()) d->SetActive(!shown);
    if (engine::GameObject* d = dropDownSkin.Get()) d->SetActive(!shown);
}

void CreativeSupport::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("mainCanvas", mainCanvas);
    v.Field("dropDown", dropDown);
    v.Field("dropDownSkin", dropDownSkin);
    v.Field("toggleShowDropDown", toggleShowDropDown);
    v.Field("hideAllUIButton", hideAllUIButton);
}

void CreativeBuild::OnEnable() {
    // Paired with the removal in OnDisable; a listener left over from an earlier enable would flip
    // the flag twice per press and cancel the toggle.
    if (engine::Button* b = button.Get()) b->onClick.AddListener(this, &CreativeBuild::OnBtn);
}

void CreativeBuild::OnDisable() {
    if (engine::Button* b = button.Get()) b->onClick.RemoveListener(this, &CreativeBuild::OnBtn);
}

void CreativeBuild::OnBtn() {
    // From false, the first press gives true and alpha 0, the next false and alpha 1. The flag is
    // also an authored field, so a scene that sets it to true gets alpha 1 at the first press.
    isAlphaZero = !isAlphaZero;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(isAlphaZero ? 0.f : 1.f);
    // The display gets the same call in both directions and is not told the flag, so isAlphaZero
    // describes only this component's group.
    UIManager::Instant()->GetUI<GamePlayUI>()->OnCanvas();
}

void CreativeBuild::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("button", button);
    v.Field("canvasGroup", canvasGroup);
    v.Field("isAlphaZero", isAlphaZero);
}

void PositionLoger::Awake() {
    // A label on this very object is passed over and the first one on another object wins; if
    // there is none, LateUpdate finds no text and does nothing.
    for (engine::Text* t : GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject() != gameObject()) {
            _tmp = t;
            break;
        }
}

void PositionLoger::LateUpdate() {
    engine::Transform* target = _tfTarget.Get();
    engine::Text* text = _tmp.Get();
    if (!target || !text) return;
    const engine::Vector3 p = target->position();
    // The casts drop the fraction instead of rounding: (12.9, -3.7, 0.5) is shown as 12,-3,0.
    text->SetText(fmt::format("{0},{1},{2}", static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)));
}

void PositionLoger::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    // Only the target is authored; _tmp is left out because Awake looks it up.
    v.Field("_tfTarget", _tfTarget);
}
