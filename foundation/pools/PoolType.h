#pragma once
#include "engine/core/Enum.h"

// The world pool's keys. Skins, hats and cars share their numbers with CatSkinType, HatType and
// CarTrafficType, so converting one of those values gives its pool.
ENGINE_ENUM(PoolType, int, None = 0, Cat_Bot = 1, Chest = 2, Grenade = 3, BlackHole = 4, Tornado = 5,
            Two_Foot_Cat = 6, Four_Foot_Cat = 7, Bug = 8, ThrowFlame = 9, Laze = 10, HealthBar = 11,
            VFX_Grenade = 12, LevelUp_Cat = 13, HAT_1 = 14, HAT_2 = 15, LevelTextRequire = 16, Landlady_Bot = 17,
            GuardDog_Bot = 18, AggressiveCow_Bot = 19, Traffic_Car_1 = 20, Traffic_Car_2 = 21, Traffic_Car_3 = 22,
            HAT_3 = 23, HAT_4 = 24, HAT_5 = 25, HAT_6 = 26, HAT_7 = 27, HAT_8 = 28, HAT_9 = 29, HAT_10 = 30,
            HAT_11 = 31, HAT_12 = 32, HAT_13 = 33, HAT_14 = 34, HAT_15 = 35, HAT_16 = 36, HAT_17 = 37, HAT_18 = 38,
            Chef_Bot = 39, Skin_Default = 40, Skin_1 = 41, Skin_2 = 42, Skin_3 = 43, Skin_4 = 44, Skin_5 = 45,
            Skin_6 = 46, Skin_7 = 47, Skin_8 = 48, Skin_9 = 49, Skin_10 = 50, Skin_11 = 51, Skin_12 = 52,
            Skin_13 = 53, Skin_14 = 54, Skin_15 = 55, ChestSilver = 56, ChestGold = 57)
