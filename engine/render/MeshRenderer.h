#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// A rigid primitive.
class MeshRenderer : public Renderer {};

}  // namespace engine
