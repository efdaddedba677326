#pragma once
#include "engine/events/EventList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off switch; a click flips it. Its graphic shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    EventList<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace engine
