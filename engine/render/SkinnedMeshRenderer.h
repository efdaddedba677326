#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// The body of an animated form; here a rigid primitive like MeshRenderer's, posed by the
// animator through its transform.
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
