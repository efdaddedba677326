/*
 * Pointer clicks and direct Press calls share one interactability check, so a button that is not
 * interactable raises onClick by neither route.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Button, Selectable, "Button");

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("onClick", onClick);
}

}  // namespace engine
