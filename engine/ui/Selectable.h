#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

// Base of the engine's interactive widgets: interactable unless it or a canvas group above
// says otherwise. It takes the press itself, so a handler above it never steals its click.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    Ref<Graphic> targetGraphic;

    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;

    void VisitFields(FieldVisitor& v) override;

private:
    bool interactable_ = true;
};

}  // namespace engine
