#pragma once
#include "engine/core/Component.h"

// Marks the town's root object; it has no fields and no behaviour.
class City : public engine::Behaviour {};
