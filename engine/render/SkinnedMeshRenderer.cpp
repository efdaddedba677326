/*
 * Registers SkinnedMeshRenderer under that name as a kind of Renderer.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(SkinnedMeshRenderer, Renderer, "SkinnedMeshRenderer");

}  // namespace engine
