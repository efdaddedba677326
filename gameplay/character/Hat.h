#pragma once
#include "foundation/pools/GameUnit.h"

// The pooled model of a hat; its poolType is its HatType value.
class Hat : public GameUnit {};
