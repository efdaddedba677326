/*
 * Holds a label's string and counts its changes, so a reader can compare versions instead of
 * strings. Setting equal text leaves the count alone.
 */
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Text, Graphic, "Text");

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    ++version_;
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("richText", richText);
    // Reading fills text_ without SetText, so it is counted here, even when the text is the same.
    if (v.IsReading()) ++version_;
}

}  // namespace engine
