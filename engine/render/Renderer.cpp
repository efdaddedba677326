#include "engine/render/Renderer.h"

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Renderer, Behaviour, "Renderer");

Color Renderer::DrawColor() const {
    if (const Material* m = drawnMaterial(); m && m->hasColor) return m->color;
    return color;
}

void Renderer::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("primitive", primitive);
    v.Field("size", size);
    v.Field("color", color);
    material_.Visit(v, "material");
}

}  // namespace engine
