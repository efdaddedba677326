#pragma once
#include <string>

#include "engine/events/EventList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Graphic;

// Editable text: every edit raises onValueChanged with the whole text.
class InputField : public Selectable, public IPointerClickHandler {
public:
    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    // Typing: each character is one edit (one change event); '\b' removes the last one.
    void Type(const std::string& chars);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnDisable() override { focused_ = false; }
    void OnPointerClick(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Set(std::string t, bool notify);
    void Show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
