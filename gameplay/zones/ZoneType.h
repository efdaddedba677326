#pragma once
#include "engine/core/Enum.h"

// The three models of a zone, by index into ZoneData::zones.
ENGINE_ENUM(ZoneType, int, ZoneNoItem = 0, ZoneFullItem = 1, ZoneDestroyed = 2)
