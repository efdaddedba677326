/*
 * Registers WorldText as a Behaviour and exposes its text, colour, font size and alignment as
 * named fields after the base ones.
 */
#include "engine/render/WorldText.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(WorldText, Behaviour, "WorldText");

void WorldText::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("text", text_);
    v.Field("color", color);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
}

}  // namespace engine
