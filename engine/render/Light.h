#pragma once
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"

namespace engine {

// A light of the scene. Only directional lights are drawn: the light travels along its
// object's forward axis. The first active one also gives the scene's ambient colour.
class Light : public Behaviour {
public:
    ENGINE_NESTED_ENUM(Type, int, Directional = 0)

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    Color ambient{0.4f, 0.4f, 0.4f, 1.f};  // what faces turned away from the light still get

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
