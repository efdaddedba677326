#pragma once
#include "engine/content/Resources.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

// A picture on a flat quad facing -z, drawn unlit, from both sides and blended: the sprite's
// texture times `color` (and the material's colour when it has one). Without a sprite nothing
// is drawn. Content keys: "sprite", "material", "color".
class SpriteRenderer : public Renderer {
public:
    // Pictures are this many pixels to a world unit.
    static constexpr float kPixelsPerUnit = 100.f;

    SpriteRenderer() { primitive = PrimitiveType::Quad; }

    Ref<Sprite> sprite;

    // The picture's size in the world before the transform's scale and `size`: its texture's
    // pixels over kPixelsPerUnit, or one unit square when its size is unknown.
    Vector2 spriteSize() const;
    // The colour drawn: `color` tinted by the material's colour when it has one.
    Color SpriteColor() const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
