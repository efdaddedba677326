/*
 * Numbers the packs explicitly, so reordering members leaves their values unchanged.
 */
#pragma once
#include "engine/core/Enum.h"

ENGINE_ENUM(EPackType, int, StarterPack = 0, CatPack = 1, SurprisePack = 2, PremiumPack = 3, SpecialSkillPack = 4,
            NormalPack = 5, MegaSkillPack = 6)
