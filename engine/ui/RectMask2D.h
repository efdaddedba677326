#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// Clips its subtree to its own rectangle: nothing outside it is drawn or hit.
class RectMask2D : public Behaviour {
public:
    bool Contains(Vector2 screenPoint) const;
};

}  // namespace engine
