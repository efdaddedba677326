#pragma once
#include "engine/events/EventList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The engine's button: raises onClick when a press is released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    EventList<> onClick;  // authored calls, then listeners added in code

    // The click, as a release over the button would give it.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
