#pragma once
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite in a rectangle; the filled kinds show a fraction of it.
class Image : public Graphic {
public:
    ENGINE_NESTED_ENUM(Type, int, Simple = 0, Sliced = 1, Tiled = 2, Filled = 3)
    ENGINE_NESTED_ENUM(FillMethod, int, Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4)

    Sprite* sprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* s) { sprite_ = s; }
    // Loads the sprite named by its resource path; an unknown name logs and clears the sprite.
    void SetSpriteByName(const std::string& path);
    // The sprite's resource path, or empty.
    std::string spriteName() const;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Ref<Material> material;

    float fillAmount() const { return fillAmount_; }
    // Clamped into [0, 1].
    void SetFillAmount(float f);

    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Sprite> sprite_;
    float fillAmount_ = 1.f;
};

}  // namespace engine
