/*
 * Registers MeshRenderer by name as a Renderer that adds nothing of its own.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshRenderer, Renderer, "MeshRenderer");

}  // namespace engine
