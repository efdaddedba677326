/*
 * Loads and names an image's sprite, and lists the image's fields for reading and writing. The
 * fill fraction stays in [0, 1] whether it comes from a caller or from read fields.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Image, Graphic, "Image");

void Image::SetSpriteByName(const std::string& path) {
    Sprite* s = path.empty() ? nullptr : Resources::Load<Sprite>(path);
    if (!s && !path.empty()) Log::Warning("Image: no sprite '{}'", path);
    sprite_ = s;
}

std::string Image::spriteName() const {
    Sprite* s = sprite_.Get();
    if (!s) return {};
    return s->path().empty() ? s->name() : s->path();
}

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("sprite", sprite_);
    v.Field("imageType", type);  // "type" names the component in content
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillAmount", fillAmount_);
    v.Field("preserveAspect", preserveAspect);
    v.Field("material", material);
    // Reading stores into fillAmount_ directly, past the setter, so the value is clamped
    // afterwards: a read 1.5 becomes 1.
    if (v.IsReading()) SetFillAmount(fillAmount_);
}

}  // namespace engine
