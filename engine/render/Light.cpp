#include "engine/render/Light.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Light, Behaviour, "Light");

void Light::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("lightType", type);  // "type" names the component in content
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("ambient", ambient);
}

}  // namespace engine
