/*
 * Keeps a selected index within the option list and mirrors its text in the caption. Both public
 * setters go through Set and differ only in whether listeners are told.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER_TYPE(Dropdown, Selectable, "Dropdown");

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options_.insert(options_.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // The reset raises no onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 7 becomes 2. An empty list is handled apart because its upper bound
    // would be -1.
    int c = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (c == value_) return;
    value_ = c;
    // The caption is updated first, so listeners already find the new text.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::RefreshShownValue() {
    // VisitFields can load an index outside the list, so the range is checked again here.
    if (Text* t = captionText.Get())
        t->SetText(value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[value_] : std::string());
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded_) Hide();
    else Show();
}

void Dropdown::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("options", options_);
    v.Field("value", value_);
    v.Field("captionText", captionText);
    v.Field("onValueChanged", onValueChanged);
}

}  // namespace engine
