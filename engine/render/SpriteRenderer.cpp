/*
 * Registers the sprite renderer and works out its size, colour and content fields.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(SpriteRenderer, Renderer, "SpriteRenderer");

Vector2 SpriteRenderer::spriteSize() const {
    const Texture* t = sprite ? sprite->texture() : nullptr;
    if (!t || t->width() <= 0 || t->height() <= 0) return {1.f, 1.f};
    // A 256 by 128 pixel texture gives 2.56 by 1.28 units.
    return {float(t->width()) / kPixelsPerUnit, float(t->height()) / kPixelsPerUnit};
}

Color SpriteRenderer::SpriteColor() const {
    const Material* m = drawnMaterial();
    // Without a material colour the renderer's own `color` passes through unchanged.
    return m && m->hasColor ? color * m->color : color;
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("sprite", sprite);
}

}  // namespace engine
