#pragma once
#include "engine/ui/Image.h"
#include "foundation/ui/ButtonBase.h"

// Small shared steps of the system popups.
namespace system_popups {

// Binds a member handler to an authored button (never twice); nothing without a button.
template <class T, class M>
void Bind(const engine::Ref<ButtonBase>& button, T* target, M method) {
    if (ButtonBase* b = button.Get()) b->AddListener(target, method, false);
}
template <class T, class M>
void Unbind(const engine::Ref<ButtonBase>& button, T* target, M method) {
    if (ButtonBase* b = button.Get()) b->onClick.RemoveListener(target, method);
}
// The button's image shows the sprite.
void ShowSprite(const engine::Ref<ButtonBase>& button, const engine::Ref<engine::Sprite>& sprite);
void SetInteractable(const engine::Ref<ButtonBase>& button, bool interactable);
// Sends an analytics event with no parameter.
void SendEvent(const char* name);

}  // namespace system_popups
