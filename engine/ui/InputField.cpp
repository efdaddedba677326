/*
 * Holds the edited string and mirrors it into a text component and a placeholder. SetText,
 * SetTextWithoutNotify and Type all go through Set, which cuts, stores, shows and then notifies.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER_TYPE(InputField, Selectable, "InputField");

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::Set(std::string t, bool notify) {
    if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit) t.resize(characterLimit);
    // Compared after the cut: with a limit of 3 and "abc" stored, typing "d" gives "abcd", cut
    // back to "abc", so no event is raised.
    if (t == text_) return;
    text_ = std::move(t);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string t) { Set(std::move(t), true); }
void InputField::SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }

void InputField::Type(const std::string& chars) {
    if (!IsInteractable()) return;
    for (char c : chars) {
        // Starts from text_ again for each character, because a listener of the previous change
        // may have replaced it.
        std::string next = text_;
        if (c == '\b') {
            if (next.empty()) continue;
            next.pop_back();
        } else {
            next.push_back(c);
        }
        Set(std::move(next), true);
    }
}

void InputField::ActivateInputField() {
    if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls back in here does not raise onEndEdit
    // twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("text", text_);
    v.Field("characterLimit", characterLimit);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("onValueChanged", onValueChanged);
    v.Field("onEndEdit", onEndEdit);
}

}  // namespace engine
