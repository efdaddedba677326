/*
 * Spares the popups the null tests on their authored buttons and gives them one short way to log
 * an event through the Firebase bridge.
 */
#include "screens/system/SystemPopups.h"

#include "engine/core/GameObject.h"
#include "sdk/remote/FireBaseBridge.h"

namespace system_popups {

void ShowSprite(const engine::Ref<ButtonBase>& button, const engine::Ref<engine::Sprite>& sprite) {
    ButtonBase* b = button.Get();
    if (!b) return;
    // An image assigned on the button comes first; otherwise one on the same object is looked up,
    // and with neither the call does nothing.
    engine::Image* image = b->image ? b->image.Get() : b->GetComponent<engine::Image>();
    if (image) image->SetSprite(sprite.Get());
}

void SetInteractable(const engine::Ref<ButtonBase>& button, bool interactable) {
    if (ButtonBase* b = button.Get()) b->SetState(interactable);
}

void SendEvent(const char* name) { QUAV::FireBaseBridge::Instant()->LogEventWithOneParam(name); }

}  // namespace system_popups
