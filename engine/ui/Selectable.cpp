/*
 * Decides whether a widget may react to input: its own flag, its enabled state and the canvas
 * groups must all agree. Slider and Toggle ask IsInteractable before acting on the pointer;
 * interactable() reports the flag alone.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_TYPE(Selectable, Behaviour, "Selectable");

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("interactable", interactable_);
    v.Field("targetGraphic", targetGraphic);
}

}  // namespace engine
