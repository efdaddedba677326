#pragma once
#include <string>
#include <vector>

#include "engine/events/EventList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A choice among text options; a click opens or closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    EventList<int> onValueChanged;
    Ref<Text> captionText;

    const std::vector<std::string>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    int value() const { return value_; }
    // Clamped to the options; raises only on a change.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    bool isExpanded() const { return expanded_; }
    void Show() { if (IsInteractable()) expanded_ = true; }
    void Hide() { expanded_ = false; }
    void RefreshShownValue();

    void OnDisable() override { expanded_ = false; }
    void OnPointerClick(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Set(int v, bool notify);
    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
