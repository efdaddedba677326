#pragma once
#include "engine/core/Component.h"

// A marker with no fields and no behaviour.
class ControlBot : public engine::Behaviour {};
