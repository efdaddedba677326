#pragma once
#include "engine/core/Component.h"

// A marker with no fields and no behaviour.
class Level : public engine::Behaviour {};
