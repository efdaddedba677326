#include "engine/render/MeshRenderer.h"

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshRenderer, Behaviour, "MeshRenderer");

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("primitive", primitive);
    v.Field("size", size);
    v.Field("color", color);
    v.Field("material", material);
}

}  // namespace engine
