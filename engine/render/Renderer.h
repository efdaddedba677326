#pragma once
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;

ENGINE_ENUM(PrimitiveType, int, Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5)

// What a drawn object shows: a simple primitive of unit size, scaled by `size` and the
// object's transform, in one colour (its material's when the material gives one).
class Renderer : public Behaviour {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    Vector3 size = Vector3::one();  // of the primitive, before the transform's scale
    Color color = Color::white();
    Ref<Material> material;

    // The colour drawn.
    Color DrawColor() const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
