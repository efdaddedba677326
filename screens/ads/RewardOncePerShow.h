#pragma once
#include <functional>

#include "sdk/networks/AdUnitModule.h"

// The show callback of one rewarded show: the first Watched answer runs `grant`; a later
// answer of the same show (a unit may answer Watched more than once) and every other state
// grant nothing. Make a new one for every show.
QUAV::AdShowCallback RewardOncePerShow(std::function<void()> grant);
