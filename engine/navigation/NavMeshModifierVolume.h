#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// A box in its object's space whose navigation polygons get `area` when a surface bakes
// over it (0 "Walkable", 1 "Not Walkable").
class NavMeshModifierVolume : public Behaviour {
public:
    Vector3 center;
    Vector3 size{1.f, 1.f, 1.f};
    int area = 1;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
