#pragma once
#include <memory>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaterialSlot.h"

namespace engine {

ENGINE_ENUM(PrimitiveType, int, Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5)

// What a drawn object shows: a simple primitive of unit size, scaled by `size` and the
// object's transform, in one colour (its material's when the material gives one). The content
// key "material" names the shared asset; material() is the renderer's own copy.
class Renderer : public Behaviour {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    Vector3 size = Vector3::one();  // of the primitive, before the transform's scale
    Color color = Color::white();

    // The renderer's own copy, made from the shared asset on first call; writes stay on this renderer.
    Material* material() { return material_.Instance(); }
    // The asset as authored; setting it drops the own copy.
    Material* sharedMaterial() const { return material_.shared(); }
    void SetSharedMaterial(Material* m) { material_.SetShared(m); }
    // The material drawn: the own copy when made, else the shared asset; may be null.
    const Material* drawnMaterial() const { return material_.Drawn(); }
    // The colour drawn.
    Color DrawColor() const;
    // The material slots, as own copies (made on first call); slot 0 is material(). The content
    // key "materials" lists shared assets, null for an empty slot, which reads as null here.
    std::vector<Material*> materials();

    void VisitFields(FieldVisitor& v) override;

private:
    MaterialSlot material_;
    std::vector<Ref<Material>> sharedSlots_;
    std::vector<std::unique_ptr<Material>> ownSlots_;  // slots 1 and on, once made
};

}  // namespace engine
