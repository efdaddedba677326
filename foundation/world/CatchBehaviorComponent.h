#pragma once
#include "engine/core/Component.h"

// A holder of the value-holder family without a value: marks catch behaviour in scenes.
class CatchBehaviorComponent : public engine::Behaviour {};
