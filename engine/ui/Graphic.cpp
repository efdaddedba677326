/*
 * Looks up a graphic's rectangle, canvas and final alpha in the hierarchy on each call, so no
 * cached answer can go stale after reparenting.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(Graphic, Behaviour, "Graphic");

// Null when the object's transform is not a RectTransform, so callers must check.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

float Graphic::effectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(gameObject()); }

void Graphic::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
