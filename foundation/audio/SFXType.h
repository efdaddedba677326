#pragma once
#include "engine/core/Enum.h"

// The game's sound effects; `none` stands for no sound and is never played.
ENGINE_ENUM(SFXType, int,
    btnClick = 0, SFX_AttackBlackhole = 1, SFX_AttackBlackhole_Ex = 2, SFX_AttackBugMuzzle = 3,
    SFX_AttackBugMuzzle2 = 4, SFX_AttackFire = 5, SFX_AttackFireMuzzle = 6, SFX_AttackGrenade = 7,
    SFX_AttackLaze = 8, SFX_AttackLazeMuzzle = 9, SFX_AttackNormal1 = 10, SFX_AttackNormal2 = 11,
    SFX_AttackNormal3 = 12, SFX_AttackTornado = 13, SFX_AttackTornado_Ex = 14, SFX_BugAttack1 = 15,
    SFX_Button = 16, SFX_CatCollecItem = 17, SFX_CatCry = 18, SFX_CatCry2 = 19, SFX_CatDig = 20,
    SFX_CatJump = 21, SFX_Catjump_Fall = 22, SFX_CatMew1 = 23, SFX_CatMew2 = 24, SFX_CatMew3 = 25,
    SFX_CatMew4 = 26, SFX_CatMewAttack1 = 27, SFX_CatMewAttack2 = 28, SFX_CatMewAttack3 = 29,
    SFX_CatMewAttack4 = 30, SFX_CatScale = 31, SFX_CatScare = 32, SFX_CatScare2 = 33, SFX_CatScare3 = 34,
    SFX_ConcreteBreak1 = 35, SFX_ConcreteBreak2 = 36, SFX_ConcreteBreak3 = 37, SFX_Cow1 = 38, SFX_Cow2 = 39,
    SFX_Cow3 = 40, SFX_Dead = 41, SFX_DogAttack1 = 42, SFX_DogAttack2 = 43, SFX_DogAttack3 = 44,
    SFX_DogAttack4 = 45, SFX_DogAttack5 = 46, SFX_DogGrowl = 47, SFX_DoveFly = 48, SFX_GlassBreak1 = 49,
    SFX_GlassBreak2 = 50, SFX_GlassBreak3 = 51, SFX_LevelUp = 52, SFX_MetalBreak1 = 53,
    SFX_ObjectsBreak1 = 54, SFX_ObjectsBreak2 = 55, SFX_ObjectsBreak3 = 56, SFX_Popup = 57,
    SFX_Progress = 58, SFX_Punch1 = 59, SFX_Punch2 = 60, SFX_Punch3 = 61, SFX_SwitchSkin = 62,
    SFX_TreasureFall = 63, SFX_WoodBreak1 = 64, SFX_WoodBreak2 = 65, SFX_GrenadeThrow = 66,
    SFX_Witch2 = 67, none = 68)
