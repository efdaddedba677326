#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// A flat box of a size about an offset, in the object's plane. Nothing simulates it: it marks an
// area (for instance a clickable element) that others read.
class BoxCollider2D : public Behaviour {
public:
    Vector2 size{1.f, 1.f};
    Vector2 offset{0.f, 0.f};

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
