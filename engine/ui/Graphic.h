#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn in a rectangle of a canvas; a raycast target unless told otherwise.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Colour alpha times the alphas of the canvas groups above.
    float effectiveAlpha() const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
