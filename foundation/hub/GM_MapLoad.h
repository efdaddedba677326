#pragma once
#include "engine/core/GameObject.h"

// A marker component with no members.
class GM_MapLoad : public engine::Behaviour {};
