/*
 * Declares a single int-backed enum whose enumerators carry explicit values from 0 to 6.
 */
#pragma once
#include "engine/core/Enum.h"

ENGINE_ENUM(GameState, int, MainMenu = 0, GamePlay = 1, LoseGame = 2, CutScene = 3, Setting = 4, LevelUp = 5, Shop = 6)
