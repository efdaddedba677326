#pragma once
#include "engine/core/Component.h"

// An empty marker for authored scenes: no fields, no behaviour.
class MarkerComponent : public engine::Behaviour {};
