/*
 * Adds the texture reference to the fields that a graphic already reads and writes.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(RawImage, Graphic, "RawImage");

void RawImage::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("texture", texture_);
}

}  // namespace engine
