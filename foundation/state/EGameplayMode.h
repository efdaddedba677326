/*
 * Defines the gameplay modes as an int-backed enum, with None as zero.
 */
#pragma once
#include "engine/core/Enum.h"

ENGINE_ENUM(EGameplayMode, int, None = 0, Normal = 1, Halloween = 2)
