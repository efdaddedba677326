/*
 * Tests a screen point against the mask's own rectangle; without a RectTransform there is no limit
 * and every point passes.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectMask2D, Behaviour, "RectMask2D");

bool RectMask2D::Contains(Vector2 screenPoint) const {
    auto* rt = dynamic_cast<const RectTransform*>(transform());
    return !rt || rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
